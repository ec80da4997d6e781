/*
 * Turns the four garage tables from JSON text into GarageContent, checking them against the car
 * models and against each other. GatherContentSources picks the text of each table, and
 * ParseGarageContent reads the cars first because the other tables are compared with them.
 * Checking carries on after a bad value, so one load can report many mistakes. Rows are appended
 * before their fields are checked, which keeps a row's position equal to its car index.
 * LoadGarageContent uses an override only when the whole set passes, and otherwise parses the
 * built-in tables.
 */
#include "content/content_loader.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace ts {
namespace {

using Json = nlohmann::json;

// Far above any real table; a bigger file is a mistake and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// A value as one line for a message, cut to 40 bytes: the first 37 and three dots. The replace
// handler keeps dump from throwing on invalid UTF-8.
std::string Shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr size_t kLongest = 40;
    if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
    return text;
}

// The root is the empty path, so a path grows from "cars" to "cars[2]" to "cars[2].price" without
// a leading dot.
std::string At(const std::string& path, std::string_view field) {
    return path.empty() ? std::string(field) : path + "." + std::string(field);
}
std::string At(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Checks the values of one file and words its messages.
class Checker {
  public:
    Checker(const std::string& label, std::vector<std::string>& errors) : label_(label), errors_(errors) {}

    void Error(const std::string& path, const std::string& message) {
        errors_.push_back(label_ + ": " + (path.empty() ? "" : path + ": ") + message);
    }

    // An object whose fields are exactly `fields`: a field it lacks is reported by the typed reads,
    // one it has beyond them here (a misspelt field would otherwise be ignored without a word).
    bool Object(const Json& value, const std::string& path, std::initializer_list<std::string_view> fields) {
        if (!value.is_object()) {
            Error(path, "expected an object, got " + Shown(value));
            return false;
        }
        for (const auto& [key, unused] : value.items()) {
            bool known = false;
            for (std::string_view f : fields) known = known || key == f;
            if (!known) Error(At(path, key), "unknown field");
        }
        // Unknown fields are reported but don't make the answer false, so the caller still reads
        // the known ones and finds their mistakes too.
        return true;
    }

    const Json* Field(const Json& object, std::string_view field, const std::string& path,
                      const char* expected) {
        auto it = object.find(field);
        if (it == object.end()) {
            Error(At(path, field), std::string("missing; expected ") + expected);
            return nullptr;
        }
        // Points into `object`, so it is good only while the parsed document lives unchanged.
        return &*it;
    }

    // On failure `out` keeps its value, so the caller's default stays. The bound is tested in 64
    // bits before the narrowing cast: 2147483647 passes and 2147483648 is refused. 5.0 is held as
    // a float and refused as well.
    bool Count(const Json& value, const std::string& path, int& out) {
        static constexpr const char* kExpected = "a non-negative integer";
        constexpr uint64_t kLargest = std::numeric_limits<int>::max();
        if (value.is_number_unsigned() && value.get<uint64_t>() <= kLargest) {
            out = static_cast<int>(value.get<uint64_t>());
            return true;
        }
        // The JSON library parses a whole number without a minus sign as unsigned, so one from a
        // file that gets here has a minus: -0 passes as 0, -1 does not.
        if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= 0 &&
            value.get<int64_t>() <= static_cast<int64_t>(kLargest)) {
            out = static_cast<int>(value.get<int64_t>());
            return true;
        }
        // A whole number that isn't negative can only have failed by its size, so 3000000000 gets
        // the message with the limit, while -1 and 2.5 get the plain one.
        if (value.is_number_integer() && value.get<int64_t>() >= 0)
            Error(path,
                  std::string("expected ") + kExpected + " no larger than 2147483647, got " + Shown(value));
        else
            Error(path, std::string("expected ") + kExpected + ", got " + Shown(value));
        return false;
    }
    bool Count(const Json& object, std::string_view field, const std::string& path, int& out) {
        const Json* value = Field(object, field, path, "a non-negative integer");
        return value && Count(*value, At(path, field), out);
    }

    // Zero is allowed here, unlike in OptionalPositive. The range is tested as a double before the
    // cast: 1e39 is finite but beyond the largest float, about 3.4e38, so it is refused and `out`
    // stays as it was.
    bool Figure(const Json& object, std::string_view field, const std::string& path, float& out) {
        const Json* value = Field(object, field, path, "a non-negative number");
        if (!value) return false;
        if (value->is_number()) {
            const double v = value->get<double>();
            if (std::isfinite(v) && v >= 0.0 && v <= std::numeric_limits<float>::max()) {
                out = static_cast<float>(v);
                return true;
            }
        }
        Error(At(path, field), "expected a non-negative number, got " + Shown(*value));
        return false;
    }

    // A field a row may leave out, keeping the definition's default; when given it must be a number
    // above 0 (a car with no mass or no springs would not drive).
    void OptionalPositive(const Json& object, std::string_view field, const std::string& path, float& out) {
        auto it = object.find(field);
        if (it == object.end()) return;
        if (it->is_number()) {
            const double v = it->get<double>();
            if (std::isfinite(v) && v > 0.0 && v <= std::numeric_limits<float>::max()) {
                out = static_cast<float>(v);
                return;
            }
        }
        Error(At(path, field), "expected a number above 0, got " + Shown(*it));
    }

    bool Name(const Json& object, std::string_view field, const std::string& path, std::string& out) {
        const Json* value = Field(object, field, path, "a non-empty text");
        if (!value) return false;
        // The type test must come first: get_ref throws on a value that isn't a string.
        if (value->is_string() && !value->get_ref<const std::string&>().empty()) {
            out = value->get<std::string>();
            return true;
        }
        Error(At(path, field), "expected a non-empty text, got " + Shown(*value));
        return false;
    }

    const Json* List(const Json& object, std::string_view field, const std::string& path) {
        const Json* value = Field(object, field, path, "a non-empty list");
        if (!value) return nullptr;
        // An empty list is refused too, so a list that is returned has an entry 0, the stock one
        // for parts and stages.
        if (!value->is_array() || value->empty()) {
            Error(At(path, field), "expected a non-empty list, got " + Shown(*value));
            return nullptr;
        }
        return value;
    }

    const std::string& label() const { return label_; }

  private:
    // Both are references, so the source's label and the result's error list must outlive the
    // checker; the parse functions below create it locally for one table.
    const std::string& label_;
    std::vector<std::string>& errors_;
};

// The "cars" list of a table, or null with the reason reported.
const Json* ParseRows(const ContentSource& source, Json& document, Checker& check) {
    // Tested before the text, which Gather leaves empty when reading fails; the other order would
    // report an empty file and lose the reason.
    if (!source.read_problem.empty()) {
        check.Error("", source.read_problem);
        return nullptr;
    }
    if (source.text.empty()) {
        check.Error("", "the file is empty");
        return nullptr;
    }
    try {
        document = Json::parse(source.text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag
        if (auto tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);
        check.Error("", "not valid JSON: " + what);
        return nullptr;
    }
    if (!check.Object(document, "", {"cars"})) return nullptr;
    // Points into the caller's document, which is why that is passed in rather than kept local.
    return check.List(document, "cars", "");
}

// A missing field keeps the default, and so does a wrong one after its message. The match is
// exact: "Front" is refused.
void ParseDrivenAxle(Checker& check, const Json& row, const std::string& path, DrivenAxle& out) {
    auto it = row.find("drivenAxle");
    if (it == row.end()) return;
    if (it->is_string()) {
        const std::string& axle = it->get_ref<const std::string&>();
        if (axle == "front") return void(out = DrivenAxle::Front);
        if (axle == "rear") return void(out = DrivenAxle::Rear);
        if (axle == "both") return void(out = DrivenAxle::Both);
    }
    check.Error(At(path, "drivenAxle"), "expected \"front\", \"rear\" or \"both\", got " + Shown(*it));
}

// Row i is built on the model the game builds for car index i, and rolls on that model's wheels.
void CheckModel(Checker& check, const std::string& path, CarContent& car, size_t index,
                std::span<const CarModelFacts> models) {
    if (car.model.empty()) return;
    if (index >= models.size()) {
        check.Error(At(path, "model"), "no car model is built for car index " + std::to_string(index) +
                                           " (there are " + std::to_string(models.size()) +
                                           "); a new car needs its model as well as its row");
        return;
    }
    if (car.model != models[index].name) {
        check.Error(At(path, "model"), "expected \"" + models[index].name + "\", the model built for car index " +
                                           std::to_string(index) + ", got \"" + car.model + "\"");
        return;
    }
    // The radius comes from the model, not from the file, and is taken only once the names agree;
    // a row with the wrong model keeps the default.
    car.wheelRadius = models[index].wheelRadius;
}

void ParseCars(const ContentSource& source, std::span<const CarModelFacts> models, ContentLoadResult& out,
               bool& rows_ok) {
    Checker check(source.label, out.errors);
    Json document;
    const Json* rows = ParseRows(source, document, check);
    // Says only that the list could be read, not that its rows are right. The other tables use it
    // to tell whether there are cars to compare with.
    rows_ok = rows != nullptr;
    if (!rows) return;
    // With five models and three rows, car indices 3 and 4 are reported here. Rows beyond the
    // models are caught in CheckModel.
    if (rows->size() < models.size())
        for (size_t m = rows->size(); m < models.size(); ++m)
            check.Error("cars", "the car model \"" + models[m].name + "\" (car index " + std::to_string(m) +
                                    ") has no row; every model the game builds needs one");
    for (size_t i = 0; i < rows->size(); ++i) {
        const std::string path = At("cars", i);
        // Appended before any check and kept when the row is bad, so cars[i] belongs to row i; the
        // name test below and the other tables index by that. The reference holds because nothing
        // more is appended until the next turn.
        CarContent& car = out.content.cars.emplace_back();
        const Json& row = (*rows)[i];
        if (!check.Object(row, path,
                          {"name", "model", "price", "Torque", "HorsePower", "BrakeTorque", "mass", "drivenAxle",
                           "topSpeed", "reverseTopSpeed", "steerAngle", "spring", "damper", "suspensionTravel",
                           "rollingResistance", "dragArea", "engineBraking"}))
            continue;
        check.Name(row, "name", path, car.name);
        if (check.Name(row, "model", path, car.model)) CheckModel(check, path, car, i, models);
        check.Count(row, "price", path, car.price);
        check.Figure(row, "Torque", path, car.Torque);
        check.Figure(row, "HorsePower", path, car.HorsePower);
        check.Figure(row, "BrakeTorque", path, car.BrakeTorque);
        check.OptionalPositive(row, "mass", path, car.mass);
        ParseDrivenAxle(check, row, path, car.drivenAxle);
        check.OptionalPositive(row, "topSpeed", path, car.topSpeed);
        check.OptionalPositive(row, "reverseTopSpeed", path, car.reverseTopSpeed);
        check.OptionalPositive(row, "steerAngle", path, car.steerAngle);
        check.OptionalPositive(row, "spring", path, car.spring);
        check.OptionalPositive(row, "damper", path, car.damper);
        check.OptionalPositive(row, "suspensionTravel", path, car.suspensionTravel);
        check.OptionalPositive(row, "rollingResistance", path, car.rollingResistance);
        check.OptionalPositive(row, "dragArea", path, car.dragArea);
        check.OptionalPositive(row, "engineBraking", path, car.engineBraking);
        // Looks at earlier rows only, so each pair is compared once and the message sits on the
        // later row. Three equal names give three messages: row 1 against 0, and row 2 against 0
        // and 1.
        for (size_t j = 0; j < i; ++j)
            if (!car.name.empty() && out.content.cars[j].name == car.name)
                check.Error(At(path, "name"),
                            "\"" + car.name + "\" is already the name of " + At("cars", j) +
                                "; each car needs its own, its saved parts are kept under it");
    }
}

// A table with one row per car: as many rows as cars.json, each named after its car.
void CheckRowsMatchCars(Checker& check, const Json& rows, const ContentLoadResult& out, bool cars_ok) {
    // Without a readable car list the expected count would be 0 and each table would be blamed for
    // the fault of another.
    if (!cars_ok) return;
    const size_t expected = out.content.cars.size();
    if (rows.size() != expected)
        check.Error("cars", "expected " + std::to_string(expected) + " rows, one per car of content/" +
                                std::string(kCarsFile) + ", got " + std::to_string(rows.size()));
}

void CheckCarName(Checker& check, const std::string& path, const std::string& name, size_t index,
                  const ContentLoadResult& out, bool cars_ok) {
    // Skips what is reported elsewhere: an unreadable car list, a bad name, or a row past the last
    // car, which the row count covers.
    if (!cars_ok || name.empty() || index >= out.content.cars.size()) return;
    const std::string& expected = out.content.cars[index].name;
    if (expected.empty() || name == expected) return;
    check.Error(At(path, "CarName"), "expected \"" + expected + "\", the name of " + At("cars", index) +
                                         " in content/" + std::string(kCarsFile) + ", got \"" + name + "\"");
}

// Entry 0 is the stock part or stage, which nobody pays for.
void CheckStockIsFree(Checker& check, const std::string& path, size_t index, int price) {
    if (index == 0 && price != 0)
        check.Error(At(path, "price"), "the stock entry must be free (0), got " + std::to_string(price));
}

void ParseBodyKits(const ContentSource& source, ContentLoadResult& out, bool cars_ok) {
    Checker check(source.label, out.errors);
    Json document;
    const Json* rows = ParseRows(source, document, check);
    if (!rows) return;
    CheckRowsMatchCars(check, *rows, out, cars_ok);
    for (size_t i = 0; i < rows->size(); ++i) {
        const std::string path = At("cars", i);
        BodyKitContent& kit = out.content.body_kits.emplace_back();
        const Json& row = (*rows)[i];
        if (!check.Object(
                row, path,
                {"CarName", "FrontBumper", "RearBumper", "SideSkirt", "Hood", "Roof", "Spoiler", "Wheels"}))
            continue;
        if (check.Name(row, "CarName", path, kit.CarName))
            CheckCarName(check, path, kit.CarName, i, out, cars_ok);
        // The category names serve as the JSON field names, and their order gives the slot in
        // kit.prices.
        for (size_t c = 0; c < kBodyKitCategories.size(); ++c) {
            const Json* entries = check.List(row, kBodyKitCategories[c], path);
            if (!entries) continue;
            const std::string list_path = At(path, kBodyKitCategories[c]);
            for (size_t e = 0; e < entries->size(); ++e) {
                const std::string entry_path = At(list_path, e);
                // Added before it is checked: an entry with a bad price stays in the list at 0, so
                // those after it keep their index.
                int& price = kit.prices[c].emplace_back(0);
                if (check.Object((*entries)[e], entry_path, {"price"}) &&
                    check.Count((*entries)[e], "price", entry_path, price))
                    CheckStockIsFree(check, entry_path, e, price);
            }
        }
    }
}

void ParsePerformance(const ContentSource& source, ContentLoadResult& out, bool cars_ok) {
    Checker check(source.label, out.errors);
    Json document;
    const Json* rows = ParseRows(source, document, check);
    if (!rows) return;
    CheckRowsMatchCars(check, *rows, out, cars_ok);
    for (size_t i = 0; i < rows->size(); ++i) {
        const std::string path = At("cars", i);
        PerformanceContent& perf = out.content.performance.emplace_back();
        const Json& row = (*rows)[i];
        if (!check.Object(row, path, {"CarName", "Engine", "Turbo", "Brake", "Clutch", "N2O"})) continue;
        if (check.Name(row, "CarName", path, perf.CarName))
            CheckCarName(check, path, perf.CarName, i, out, cars_ok);
        for (size_t c = 0; c < kStageCategories.size(); ++c) {
            const Json* stages = check.List(row, kStageCategories[c], path);
            if (!stages) continue;
            const std::string list_path = At(path, kStageCategories[c]);
            for (size_t s = 0; s < stages->size(); ++s) {
                const std::string stage_path = At(list_path, s);
                StageContent& stage = perf.stages[c].emplace_back();
                const Json& value = (*stages)[s];
                // Category 0 is the engine. Only its stages may have a pitch; in a turbo stage the
                // same field is reported as unknown.
                const bool engine = c == 0;
                if (!(engine ? check.Object(value, stage_path, {"price", kStageBonusFields[c], "pitch"})
                             : check.Object(value, stage_path, {"price", kStageBonusFields[c]})))
                    continue;
                if (check.Count(value, "price", stage_path, stage.price))
                    CheckStockIsFree(check, stage_path, s, stage.price);
                // The bonus field is looked up by category, so kStageBonusFields must stay in the
                // same order as kStageCategories.
                check.Figure(value, kStageBonusFields[c], stage_path, stage.bonus);
                if (engine) check.OptionalPositive(value, "pitch", stage_path, stage.pitch);
            }
        }
    }
}

void ParseRepair(const ContentSource& source, ContentLoadResult& out, bool cars_ok) {
    Checker check(source.label, out.errors);
    Json document;
    const Json* rows = ParseRows(source, document, check);
    if (!rows) return;
    CheckRowsMatchCars(check, *rows, out, cars_ok);
    for (size_t i = 0; i < rows->size(); ++i) {
        const std::string path = At("cars", i);
        RepairContent& repair = out.content.repair.emplace_back();
        const Json& row = (*rows)[i];
        if (!check.Object(row, path, {"CarName", "DamagePrice"})) continue;
        if (check.Name(row, "CarName", path, repair.CarName))
            CheckCarName(check, path, repair.CarName, i, out, cars_ok);
        const Json* prices = check.List(row, "DamagePrice", path);
        if (!prices) continue;
        const std::string list_path = At(path, "DamagePrice");
        // Must come before the loop, which reads exactly kDamageLevels entries: indexing a const
        // JSON array past its end is undefined, not an error that could be caught.
        if (prices->size() != kDamageLevels) {
            check.Error(list_path, "expected 3 prices (light, medium and heavy damage), got " +
                                       std::to_string(prices->size()));
            continue;
        }
        // There is no stock entry here: level 0 is light damage and may cost something.
        for (size_t level = 0; level < kDamageLevels; ++level)
            check.Count((*prices)[level], At(list_path, level), repair.DamagePrice[level]);
    }
}

// Starts from the built-in text and replaces it when the folder has a file of that name, so an
// override may hold just some of the tables. Once the file is found, a problem with it is recorded
// in read_problem rather than hidden by going back to the built-in text.
ContentSource Gather(std::string_view file_name, const std::optional<std::filesystem::path>& folder) {
    ContentSource source;
    source.label = "content/" + std::string(file_name);
    source.text = std::string(BuiltInContentFile(file_name).value_or(""));
    if (!folder) return source;
    const std::filesystem::path path = *folder / std::string(file_name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return source;
    source.label = path.string();
    // From here the label names the override, so the built-in text must not stay behind under it.
    source.text.clear();
    if (!std::filesystem::is_regular_file(path, ec)) {
        source.read_problem = "not a regular file";
        return source;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed file_size returns the largest value, so `ec` is asked first when choosing the
    // message. Exactly 1048576 bytes are still read; one more is refused.
    if (ec || size > kMaxFileBytes) {
        source.read_problem = ec ? "cannot be read: " + ec.message() : "larger than 1 MiB, not read";
        return source;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        source.read_problem = "cannot be opened";
        return source;
    }
    std::ostringstream text;
    // An empty file inserts nothing and leaves the text empty, which ParseRows then reports.
    text << in.rdbuf();
    source.text = text.str();
    return source;
}

}  // namespace

// Each table is chosen on its own, so override and built-in tables can be mixed. The set must
// still agree: an override that renames a car in the cars table alone fails the CarName checks of
// the others.
ContentSources GatherContentSources(const std::optional<std::filesystem::path>& override_folder) {
    ContentSources sources;
    sources.cars = Gather(kCarsFile, override_folder);
    sources.body_kits = Gather(kBodyKitsFile, override_folder);
    sources.performance = Gather(kPerformanceFile, override_folder);
    sources.repair = Gather(kRepairFile, override_folder);
    return sources;
}

ContentLoadResult ParseGarageContent(const ContentSources& sources, std::span<const CarModelFacts> models) {
    ContentLoadResult out;
    try {
        bool cars_ok = false;
        ParseCars(sources.cars, models, out, cars_ok);
        ParseBodyKits(sources.body_kits, out, cars_ok);
        ParsePerformance(sources.performance, out, cars_ok);
        ParseRepair(sources.repair, out, cars_ok);
    } catch (const std::exception& e) {
        // Takes what the parse_error handler in ParseRows lets through, such as the out_of_range
        // the JSON library throws for a number like 1e999. The tables after that one are not read,
        // but the messages gathered so far are kept.
        out.errors.push_back(std::string("content: the tables could not be checked: ") + e.what());
    }
    return out;
}

GarageContent LoadGarageContent(std::span<const CarModelFacts> models,
                                const std::optional<std::filesystem::path>& override_folder) {
    ContentLoadResult result = ParseGarageContent(GatherContentSources(override_folder), models);
    // The move is spelled out because returning a member of a local would copy it.
    if (result.ok()) return std::move(result.content);
    for (const std::string& error : result.errors) Log::Error(error);
    // With no folder these were the built-in tables already, so a second pass would only repeat
    // the messages; what could be read is returned.
    if (!override_folder) return std::move(result.content);
    Log::Error("content: the tables of " + override_folder->string() +
               " are not used; the built-in ones are");
    // All four tables are taken again from the built-in set, even those whose override was right,
    // because rows of the two sets need not match.
    ContentLoadResult built_in = ParseGarageContent(GatherContentSources(std::nullopt), models);
    for (const std::string& error : built_in.errors) Log::Error(error);
    // Returned even if it had errors as well; the caller learns of them only from the log.
    return std::move(built_in.content);
}

}  // namespace ts
