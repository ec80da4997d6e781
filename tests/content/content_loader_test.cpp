/*
 * Puts the four garage tables (cars, body kits, performance and repair) through the content
 * loader. GatherContentSources supplies a label and text for each table, and ParseGarageContent
 * checks them against the built car models and returns the content together with a list of errors.
 * LoadGarageContent covers the whole path, logging errors and using built-in tables in place of
 * bad ones. The tests first require the built-in tables to pass, then spoil one thing at a time
 * and look for the message, and finally try an override folder on disk.
 */
#include "content/content_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "content/car_figures.h"
#include "scenes/driving/game_content.h"
#include "platform/core/log.h"

namespace ts {
namespace {

using Json = nlohmann::json;

// No override folder is given, so the result is the built-in text. It is returned by value, which
// lets each case spoil its own copy.
ContentSources BuiltIn() {
    return GatherContentSources(std::nullopt);
}

// Built on first use and then shared by all the tests; the const reference keeps one test from
// changing what another checks against.
const std::vector<CarModelFacts>& Models() {
    static const std::vector<CarModelFacts> models = BuiltCarModels();
    return models;
}

// Throws if the text is not valid JSON, so call it only on a source that still parses.
Json Document(const ContentSource& source) {
    return Json::parse(source.text);
}

TEST(BuiltInContent, PassesEveryCheckAndFillsEveryTableForEveryCar) {
    ContentLoadResult result = ParseGarageContent(BuiltIn(), Models());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(result.ok()) << result.errors.front();
    const GarageContent& c = result.content;
    // The size checks must come before the loop, which uses a car's index to reach its row in the
    // other three tables. They are ASSERTs so that a short table stops the test instead of being
    // read past its end.
    ASSERT_GE(c.cars.size(), 6u);
    ASSERT_EQ(c.body_kits.size(), c.cars.size());
    ASSERT_EQ(c.performance.size(), c.cars.size());
    ASSERT_EQ(c.repair.size(), c.cars.size());
    for (size_t i = 0; i < c.cars.size(); ++i) {
        SCOPED_TRACE(c.cars[i].name);
        EXPECT_GT(c.cars[i].price, 0);
        EXPECT_GT(c.cars[i].Torque, 0.f);
        EXPECT_GT(c.cars[i].HorsePower, 0.f);
        EXPECT_GT(c.cars[i].BrakeTorque, 0.f);
        // Rows are matched by position; the repeated name proves that row i of each table means
        // the same car.
        EXPECT_EQ(c.body_kits[i].CarName, c.cars[i].name);
        EXPECT_EQ(c.performance[i].CarName, c.cars[i].name);
        EXPECT_EQ(c.repair[i].CarName, c.cars[i].name);
        for (const auto& prices : c.body_kits[i].prices) {
            // At least four entries are required because entry 0 is the free stock part and entry
            // 1 the first one to be paid for.
            ASSERT_GE(prices.size(), 4u);
            EXPECT_EQ(prices[0], 0);
            EXPECT_GT(prices[1], 0);
        }
        for (const auto& stages : c.performance[i].stages) {
            // Stock plus three upgrades. Only the first and last upgrade are compared, so stage 2
            // may hold any bonus as far as this test goes.
            ASSERT_EQ(stages.size(), 4u);
            EXPECT_EQ(stages[0].price, 0);
            EXPECT_GT(stages[3].bonus, stages[1].bonus);
        }
        // The three prices stand for light, medium and heavy damage in that order, so heavy has to
        // cost more than light.
        EXPECT_LT(c.repair[i].DamagePrice[0], c.repair[i].DamagePrice[2]);
    }
    // An unknown file name gives no value, which callers can tell apart from an empty text.
    EXPECT_FALSE(BuiltInContentFile("tracks.json").has_value());
}

// One change to a built-in table, and the message it must give.
struct BadTable {
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores,
    // and must differ from row to row.
    const char* name;
    std::function<void(ContentSources&)> spoil;
    // Compared as a prefix, so a row may leave off the tail of a message, such as the parser's own
    // wording after the line and column.
    std::string message;
};

// gtest finds this overload through the argument's namespace and prints the row's name; without
// it, a failure would show the struct as raw bytes.
void PrintTo(const BadTable& table, std::ostream* out) {
    *out << table.name;
}

// Parses the text, applies the change and writes the result back. The label is left alone, so
// messages still name the same file. The text has to parse beforehand, which is why the rows for
// broken JSON and an empty file set the text directly.
void Edit(ContentSource& source, const std::function<void(Json&)>& edit) {
    Json document = Document(source);
    edit(document);
    source.text = document.dump(2);
}

// The rows rely on the built-in tables as they are: six cars, with Hatch at index 0, Muscle at 2
// and the Pickup model at 5. Adding, renaming or reordering cars means updating the indexes, names
// and counts in these messages.
std::vector<BadTable> BadTables() {
    return {
        {"ATextPrice",
         [](ContentSources& s) {
             // The path in the message mirrors the path edited here: row 2, its Engine list, entry
             // 1, field price.
             Edit(s.performance, [](Json& d) { d["cars"][2]["Engine"][1]["price"] = "abc"; });
         },
         "content/performance.json: cars[2].Engine[1].price: expected a non-negative integer, got \"abc\""},
        {"ANegativePrice",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][1]["price"] = -5; }); },
         "content/cars.json: cars[1].price: expected a non-negative integer, got -5"},
        {"AFractionalPrice",
         [](ContentSources& s) {
             // 1.5 is a valid JSON number and above zero, so this row shows that a price must also
             // be whole.
             Edit(s.body_kits, [](Json& d) { d["cars"][0]["Hood"][2]["price"] = 1.5; });
         },
         "content/body_kits.json: cars[0].Hood[2].price: expected a non-negative integer, got 1.5"},
        {"APriceBeyondTheIntRange",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][0]["price"] = 3000000000LL; }); },
         "content/cars.json: cars[0].price: expected a non-negative integer no larger than 2147483647, got "
         "3000000000"},
        {"AMissingField",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][3].erase("Torque"); }); },
         "content/cars.json: cars[3].Torque: missing; expected a non-negative number"},
        {"AMisspeltField",
         [](ContentSources& s) {
             // Renaming NM to NN leaves an unknown field and also a missing one. The row names
             // only the unknown field, which is enough because the test searches the whole error
             // list. The value is copied before the erase, since it is gone afterwards.
             Edit(s.performance, [](Json& d) {
                 Json& stage = d["cars"][0]["Turbo"][1];
                 stage["NN"] = stage["NM"];
                 stage.erase("NM");
             });
         },
         "content/performance.json: cars[0].Turbo[1].NN: unknown field"},
        {"ANegativeBonus",
         [](ContentSources& s) {
             // A bonus may have a fraction, so its message asks for a number where the price
             // messages ask for an integer.
             Edit(s.performance, [](Json& d) { d["cars"][1]["Brake"][2]["BNM"] = -1; });
         },
         "content/performance.json: cars[1].Brake[2].BNM: expected a non-negative number, got -1"},
        {"AnEmptyList",
         [](ContentSources& s) { Edit(s.body_kits, [](Json& d) { d["cars"][4]["Roof"] = Json::array(); }); },
         "content/body_kits.json: cars[4].Roof: expected a non-empty list, got []"},
        {"APricedStockPart",
         [](ContentSources& s) {
             Edit(s.body_kits, [](Json& d) { d["cars"][0]["Wheels"][0]["price"] = 10; });
         },
         "content/body_kits.json: cars[0].Wheels[0].price: the stock entry must be free (0), got 10"},
        {"APricedStockStage",
         [](ContentSources& s) {
             // The free stock entry is required in the performance table too, here in the last
             // car's row.
             Edit(s.performance, [](Json& d) { d["cars"][5]["N2O"][0]["price"] = 10; });
         },
         "content/performance.json: cars[5].N2O[0].price: the stock entry must be free (0), got 10"},
        {"ARowTooFew", [](ContentSources& s) { Edit(s.repair, [](Json& d) { d["cars"].erase(5); }); },
         "content/repair.json: cars: expected 6 rows, one per car of content/cars.json, got 5"},
        {"AnotherCarsName",
         [](ContentSources& s) { Edit(s.repair, [](Json& d) { d["cars"][2]["CarName"] = "Roadstr"; }); },
         "content/repair.json: cars[2].CarName: expected \"Muscle\", the name of cars[2] in "
         "content/cars.json, "
         "got \"Roadstr\""},
        {"TwoCarsOfOneName",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][4]["name"] = "Hatch"; }); },
         "content/cars.json: cars[4].name: \"Hatch\" is already the name of cars[0]"},
        {"AnEmptyName", [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][0]["name"] = ""; }); },
         "content/cars.json: cars[0].name: expected a non-empty text, got \"\""},
        {"AnotherModel",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][1]["model"] = "Muscle"; }); },
         "content/cars.json: cars[1].model: expected \"Coupe\", the model built for car index 1, got "
         "\"Muscle\""},
        {"ACarWithoutItsModel",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"].push_back(d["cars"][0]); }); },
         "content/cars.json: cars[6].model: no car model is built for car index 6 (there are 6); a new car "
         "needs its model as well as its row"},
        {"AModelWithoutItsCar",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"].erase(5); }); },
         "content/cars.json: cars: the car model \"Pickup\" (car index 5) has no row"},
        {"AWeightlessCar",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][2]["mass"] = 0; }); },
         "content/cars.json: cars[2].mass: expected a number above 0, got 0"},
        {"AnUnknownAxle",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][0]["drivenAxle"] = "middle"; }); },
         "content/cars.json: cars[0].drivenAxle: expected \"front\", \"rear\" or \"both\", got \"middle\""},
        {"AWheelRadiusBesideTheModels",
         [](ContentSources& s) { Edit(s.cars, [](Json& d) { d["cars"][0]["wheelRadius"] = 0.5; }); },
         "content/cars.json: cars[0].wheelRadius: unknown field"},
        {"TwoDamagePrices",
         [](ContentSources& s) { Edit(s.repair, [](Json& d) { d["cars"][0]["DamagePrice"].erase(2); }); },
         "content/repair.json: cars[0].DamagePrice: expected 3 prices (light, medium and heavy damage), got "
         "2"},
        {"NotJson", [](ContentSources& s) { s.body_kits.text = "{\"cars\": [1,\n  oops]}"; },
         "content/body_kits.json: not valid JSON: parse error at line 2, column 3"},
        {"AnEmptyFile", [](ContentSources& s) { s.repair.text.clear(); },
         "content/repair.json: the file is empty"},
        {"NoCarsList", [](ContentSources& s) { s.cars.text = "[1, 2]"; },
         "content/cars.json: expected an object, got [1,2]"},
        {"ARowThatIsNoObject",
         [](ContentSources& s) { Edit(s.performance, [](Json& d) { d["cars"][3] = 12; }); },
         "content/performance.json: cars[3]: expected an object, got 12"},
    };
}

// The parameterised cases run as Content/BadContent. The plain TEST(BadContent, ...) further down
// shares the word but not this fixture.
struct BadContent : ::testing::TestWithParam<BadTable> {};

TEST_P(BadContent, IsReportedWithItsFileAndField) {
    ContentSources sources = BuiltIn();
    GetParam().spoil(sources);
    ContentLoadResult result = ParseGarageContent(sources, Models());
    // Stops the test if nothing was reported, because errors.front() below needs at least one
    // entry.
    ASSERT_FALSE(result.ok());
    bool found = false;
    // One change may raise several errors, so a match anywhere in the list counts and the order
    // does not matter.
    for (const std::string& e : result.errors) found = found || e.starts_with(GetParam().message);
    EXPECT_TRUE(found) << "wanted: " << GetParam().message << "\nfirst error: " << result.errors.front();
}
// Uses the row's name in place of a running number, so a failure reads
// IsReportedWithItsFileAndField/ATextPrice and keeps its name when rows are inserted.
INSTANTIATE_TEST_SUITE_P(Content, BadContent, ::testing::ValuesIn(BadTables()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadContent, AnUnreadableCarsTableSkipsTheChecksThatDependOnIt) {
    ContentSources sources = BuiltIn();
    sources.cars.text = "nonsense";
    ContentLoadResult result = ParseGarageContent(sources, Models());
    // Measured against a car list of no rows, each of the other tables would add a row-count
    // error; only the parse failure itself may be listed.
    ASSERT_EQ(result.errors.size(), 1u) << "no row count or name errors follow from it";
    EXPECT_EQ(result.content.body_kits.size(), 6u) << "the other tables are still read";
}

struct OverrideFolder : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override {
        // The random suffix keeps test runs going on side by side from writing to, or deleting,
        // each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("ts_content_test_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    // gtest calls this even after a failed ASSERT in the test body, so the folder does not stay
    // behind.
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(std::string_view name, const std::string& text) {
        // Binary mode writes the text unchanged on each platform. The temporary stream closes at
        // the end of the statement, so the file is complete before the loader opens it.
        std::ofstream(folder / std::string(name), std::ios::binary) << text;
    }
};

TEST_F(OverrideFolder, AFileThereReplacesOnlyItsOwnTable) {
    // Starts from the full built-in table and changes one price, so the file passes the checks and
    // 1 can only have come from it.
    Json cars = Document(BuiltIn().cars);
    cars["cars"][0]["price"] = 1;
    Write(kCarsFile, cars.dump());
    ContentSources sources = GatherContentSources(folder);
    // The label tells where a table came from: the full path for a file in the folder, a content/
    // path for the built-in text. Error messages begin with it.
    EXPECT_EQ(sources.cars.label, (folder / "cars.json").string());
    EXPECT_EQ(sources.repair.label, "content/repair.json");
    GarageContent content = LoadGarageContent(Models(), folder);
    EXPECT_EQ(content.cars[0].price, 1);
    EXPECT_EQ(content.repair.size(), 6u);
}

// Joins two kinds of failure in one load: performance.json can be read but holds a bad price,
// while repair.json cannot be read as a file at all. Both must be logged under their full paths,
// and neither may keep the other tables from loading.
TEST_F(OverrideFolder, BadTablesThereAreLoggedAndTheBuiltInOnesUsed) {
    Json perf = Document(BuiltIn().performance);
    perf["cars"][2]["Engine"][1]["price"] = "abc";
    Write(kPerformanceFile, perf.dump());
    std::filesystem::create_directory(folder / std::string(kRepairFile));  // a folder, not a file
    // Created before the load so that it catches the lines the load writes.
    LogCapture log;
    GarageContent content = LoadGarageContent(Models(), folder);
    const std::string perf_path = (folder / "performance.json").string();
    const std::string repair_path = (folder / "repair.json").string();
    EXPECT_TRUE(
        log.Contains(perf_path + ": cars[2].Engine[1].price: expected a non-negative integer, got \"abc\""));
    EXPECT_TRUE(log.Contains(repair_path + ": not a regular file"));
    EXPECT_TRUE(log.Contains("built-in"));
    // Parsed afresh instead of using fixed figures, so the comparison still holds when the
    // built-in prices change.
    GarageContent built_in = ParseGarageContent(BuiltIn(), Models()).content;
    ASSERT_EQ(content.performance.size(), built_in.performance.size());
    EXPECT_EQ(content.performance[2].stages[0][1].price, built_in.performance[2].stages[0][1].price);
    EXPECT_EQ(content.repair.size(), 6u);
}

TEST_F(OverrideFolder, AnEmptyFolderGivesTheBuiltInTables) {
    LogCapture log;
    GarageContent content = LoadGarageContent(Models(), folder);
    EXPECT_EQ(content.cars.size(), 6u);
    // A folder with none of the four files is a normal case, so nothing at all may be logged.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace ts
