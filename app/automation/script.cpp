/*
 * Turns script text into a flat list of steps plus a list of errors, without running anything.
 * ParseScript walks the lines, handles repeat and end itself and hands other lines to ParseLine,
 * which tokenizes, picks a branch by the first word and builds the matching action. Repeats are
 * unrolled as their end is reached, so the result holds no loops. A bad line adds an error and
 * parsing goes on, so one pass can report several. ParseLine and its helpers write through the
 * error pointer unchecked, so it must not be null.
 */
#include "app/automation/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/log.h"
#include "platform/input/control_bindings.h"
#include "platform/input/key_code.h"

namespace ts::automation {
namespace {

// A repeat unrolls into copies of its steps; a script stays small enough to hold in memory.
constexpr int kMaxRepeat = 10000;
// Checked when a repeat closes, counting the steps before it too.
constexpr size_t kMaxSteps = 1000000;

// Splits on spaces; a quoted part keeps its spaces and loses its quotes. Records whether each
// token was quoted, since a quoted "12" is text and a bare 12 a number.
struct Token {
    std::string text;
    bool quoted = false;
};

// Returns false only for a quote left open. Tabs and carriage returns separate tokens as spaces
// do, so lines ending in CR LF parse alike.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string* error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a token could: in a#b or inside quotes the # is text.
        if (c == '#') break;
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '\\' && i < line.size()) {
                    token.text += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    token.text += q;
                }
            }
            if (!closed) {
                *error = "unterminated quoted text";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                token.text += line[i++];
        }
        out.push_back(std::move(token));
    }
    return true;
}

// The whole text must be one number in int's range: 12x, +5 and 99999999999 all fail.
std::optional<int> ToInt(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ToFloat(const std::string& s) {
    if (s.empty()) return std::nullopt;
    std::istringstream in(s);
    // Keeps the decimal separator a point whatever the global locale is.
    in.imbue(std::locale::classic());
    float v = 0.f;
    in >> v;
    // Reaching the end shows that nothing follows the number, so 1.5x fails.
    if (in.fail() || !in.eof() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<Value> ToValue(const Token& t, std::string* error) {
    if (t.quoted) return Value{t.text};
    // A point or an exponent letter decides the type: 3 is an int, 3.0 and 3e0 are floats. A bare
    // integer too large for int is an error and does not become a float.
    if (t.text.find_first_of(".eE") == std::string::npos) {
        if (auto i = ToInt(t.text)) return Value{*i};
    } else if (auto f = ToFloat(t.text)) {
        return Value{*f};
    }
    *error = "'" + t.text + "' is not an integer, a float with a decimal point, or quoted text";
    return std::nullopt;
}

std::optional<Compare> ToCompare(const std::string& s) {
    if (s == "==") return Compare::Equal;
    if (s == "!=") return Compare::NotEqual;
    if (s == "<") return Compare::Less;
    if (s == "<=") return Compare::LessEqual;
    if (s == ">") return Compare::Greater;
    if (s == ">=") return Compare::GreaterEqual;
    return std::nullopt;
}

}  // namespace

// Floats print with the stream's default six significant digits and no forced decimal point, so
// 2.0 shows as 2, like the int. Text is wrapped in quotes, which keeps "2" apart from 2.
std::string FormatValue(const Value& value) {
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << *f;
        return out.str();
    }
    return "\"" + std::get<std::string>(value) + "\"";
}

std::string_view CompareText(Compare c) {
    switch (c) {
        case Compare::Equal:
            return "==";
        case Compare::NotEqual:
            return "!=";
        case Compare::Less:
            return "<";
        case Compare::LessEqual:
            return "<=";
        case Compare::Greater:
            return ">";
        case Compare::GreaterEqual:
            return ">=";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Null has two meanings, told apart by error: text in it means a bad line, and an untouched one
// means a blank or comment line. The caller therefore passes in an empty string.
std::optional<Action> ParseLine(std::string_view line, std::string* error) {
    std::vector<Token> t;
    if (!Tokenize(line, t, error)) return std::nullopt;
    if (t.empty()) return std::nullopt;
    const std::string& verb = t[0].text;
    // Exact count, verb included. Text with spaces must be quoted to count as one token.
    auto need = [&](size_t n, const char* usage) {
        if (t.size() == n) return true;
        *error = std::string("expected: ") + usage;
        return false;
    };
    auto number = [&](size_t i, float* out) {
        auto f = ToFloat(t[i].text);
        // A quoted number is text, so it is refused here.
        if (!f || t[i].quoted) {
            *error = "'" + t[i].text + "' is not a number";
            return false;
        }
        *out = *f;
        return true;
    };

    if (verb == "wait") {
        if (!need(2, "wait FRAMES | wait SECONDSs")) return std::nullopt;
        const std::string& a = t[1].text;
        // The trailing s picks the unit: wait 30 is 30 frames, wait 0.5s half a second. A lone s
        // leaves an empty number and fails.
        if (!a.empty() && a.back() == 's') {
            auto s = ToFloat(a.substr(0, a.size() - 1));
            if (!s || *s < 0) {
                *error = "'" + a + "' is not a number of seconds";
                return std::nullopt;
            }
            return WaitSeconds{*s};
        }
        auto n = ToInt(a);
        if (!n || *n < 0) {
            *error = "'" + a + "' is not a number of frames";
            return std::nullopt;
        }
        return WaitFrames{*n};
    }
    if (verb == "key") {
        if (!need(3, "key down|up|press KEY")) return std::nullopt;
        KeyStep step{t[2].text, KeyStep::Press};
        if (t[1].text == "down")
            step.kind = KeyStep::Down;
        else if (t[1].text == "up")
            step.kind = KeyStep::Up;
        else if (t[1].text != "press") {
            *error = "key needs down, up or press, not '" + t[1].text + "'";
            return std::nullopt;
        }
        // Checked while parsing, so a misspelt key shows up as a script error with its line
        // number.
        if (!KeyFromName(step.key)) {
            *error = "unknown key '" + step.key + "'";
            return std::nullopt;
        }
        return step;
    }
    if (verb == "pad") {
        PadStep pad{};
        if (!need(3, "pad AXIS VALUE")) return std::nullopt;
        const std::optional<PadInput> input = PadInputFromName(t[1].text);
        if (!input || input->axis == PadAxis::None) {
            *error = "'" + t[1].text + "' is not a gamepad stick or trigger (buttons are keys: key press JoystickA)";
            return std::nullopt;
        }
        if (!number(2, &pad.value)) return std::nullopt;
        // Both ends are allowed, and NaN cannot get here because ToFloat accepts finite values
        // only.
        if (pad.value < 0.f || pad.value > 1.f) {
            *error = "a stick or trigger goes from 0 to 1, not " + t[2].text;
            return std::nullopt;
        }
        pad.axis = std::string(PadAxisName(input->axis));
        return pad;
    }
    if (verb == "click") {
        Click c{};
        // The count comes first, as number reads t[i] without a bounds check.
        if (!need(3, "click X Y") || !number(1, &c.x) || !number(2, &c.y)) return std::nullopt;
        return c;
    }
    if (verb == "drag") {
        Drag d{};
        if (!need(5, "drag X1 Y1 X2 Y2") || !number(1, &d.x1) || !number(2, &d.y1) || !number(3, &d.x2) ||
            !number(4, &d.y2))
            return std::nullopt;
        return d;
    }
    if (verb == "pointer") {
        PointerAt at{};
        if (!need(4, "pointer at X Y")) return std::nullopt;
        if (t[1].text != "at") {
            *error = "expected: pointer at X Y";
            return std::nullopt;
        }
        if (!number(2, &at.x) || !number(3, &at.y)) return std::nullopt;
        return at;
    }
    if (verb == "press") {
        if (!need(2, "press WIDGET")) return std::nullopt;
        return PressWidget{t[1].text};
    }
    if (verb == "slide") {
        // Built before the count is checked, so a bare slide must not read t[1].
        SlideWidget s{t.size() > 1 ? t[1].text : "", 0.f};
        if (!need(3, "slide WIDGET VALUE") || !number(2, &s.value)) return std::nullopt;
        return s;
    }
    if (verb == "toggle") {
        if (!need(3, "toggle WIDGET on|off")) return std::nullopt;
        if (t[2].text != "on" && t[2].text != "off") {
            *error = "toggle needs on or off, not '" + t[2].text + "'";
            return std::nullopt;
        }
        return ToggleWidget{t[1].text, t[2].text == "on"};
    }
    if (verb == "choose") {
        if (!need(3, "choose WIDGET INDEX")) return std::nullopt;
        auto i = ToInt(t[2].text);
        if (!i) {
            *error = "'" + t[2].text + "' is not an index";
            return std::nullopt;
        }
        return ChooseWidget{t[1].text, *i};
    }
    if (verb == "type") {
        if (t.size() < 3) {
            *error = "expected: type WIDGET TEXT";
            return std::nullopt;
        }
        std::string text = t[2].text;
        // Words are joined by single spaces, so a run of spaces survives only inside quotes.
        for (size_t i = 3; i < t.size(); ++i) text += " " + t[i].text;
        return TypeWidget{t[1].text, text};
    }
    if (verb == "store") {
        if (!need(4, "store KEY = VALUE")) return std::nullopt;
        if (t[2].text != "=") {
            *error = "expected '=' after the key";
            return std::nullopt;
        }
        // The form of the value sets its type: store Coins = 5 holds an int, = 5.0 a float, = "5"
        // text.
        auto v = ToValue(t[3], error);
        if (!v) return std::nullopt;
        return SetStore{t[1].text, *v};
    }
    if (verb == "expect") {
        if (t.size() < 2) {
            *error = "expected: expect store|text|active|inactive|scene|fill|dump ...";
            return std::nullopt;
        }
        const std::string& what = t[1].text;
        if (what == "scene") {
            if (!need(3, "expect scene NAME")) return std::nullopt;
            return ExpectScene{t[2].text};
        }
        if (what == "dump") {
            if (!need(5, "expect dump OBJECT has TEXT")) return std::nullopt;
            if (t[3].text != "has") {
                *error = "expected 'has' after the object";
                return std::nullopt;
            }
            return ExpectDump{t[2].text, t[4].text};
        }
        if (what == "active" || what == "inactive") {
            if (!need(3, "expect active|inactive OBJECT")) return std::nullopt;
            return ExpectActive{t[2].text, what == "active"};
        }
        if (what == "store" || what == "text" || what == "fill") {
            if (!need(5, "expect store|text|fill NAME OP VALUE")) return std::nullopt;
            auto cmp = ToCompare(t[3].text);
            if (!cmp) {
                *error = "'" + t[3].text + "' is not one of == != < <= > >=";
                return std::nullopt;
            }
            if (what == "text") {
                if (*cmp != Compare::Equal && *cmp != Compare::NotEqual) {
                    *error = "text compares with == or != only";
                    return std::nullopt;
                }
                // Taken as characters whether quoted or not, so expect text Score == 5 needs no
                // quotes.
                return ExpectText{t[2].text, *cmp, t[4].text};
            }
            if (what == "fill") {
                float v = 0.f;
                if (!number(4, &v)) return std::nullopt;
                return ExpectFill{t[2].text, *cmp, v};
            }
            auto v = ToValue(t[4], error);
            if (!v) return std::nullopt;
            return ExpectStore{t[2].text, *cmp, *v};
        }
        *error = "unknown check '" + what + "'";
        return std::nullopt;
    }
    if (verb == "screenshot") {
        if (!need(2, "screenshot FILE")) return std::nullopt;
        return Screenshot{t[1].text};
    }
    if (verb == "echo") {
        if (t.size() < 2) {
            *error = "expected: echo TEXT";
            return std::nullopt;
        }
        std::string text = t[1].text;
        for (size_t i = 2; i < t.size(); ++i) text += " " + t[i].text;
        return EchoStep{text};
    }
    if (verb == "place") {
        if (t.size() < 4 || t[2].text != "at") {
            *error = "expected: place OBJECT at TARGET [back METRES] [speed M/S]";
            return std::nullopt;
        }
        PlaceObject p{t[1].text, t[3].text};
        // Options come in name and value pairs after the fourth token, in either order; the later
        // of two equal ones wins. In place car at gate back 5 speed 10, back is at index 4 and
        // speed at 6.
        for (size_t i = 4; i < t.size(); i += 2) {
            float* field = t[i].text == "back" ? &p.back : t[i].text == "speed" ? &p.speed : nullptr;
            if (!field) {
                *error = "place takes back and speed, not '" + t[i].text + "'";
                return std::nullopt;
            }
            if (i + 1 >= t.size() || !number(i + 1, field)) {
                // Empty when the value is absent; when it is malformed, number has already said so
                // and its message stays.
                if (error->empty()) *error = "'" + t[i].text + "' needs a number";
                return std::nullopt;
            }
        }
        return p;
    }
    if (verb == "where") {
        if (!need(2, "where OBJECT")) return std::nullopt;
        return WhereStep{t[1].text};
    }
    if (verb == "quit") {
        if (!need(1, "quit")) return std::nullopt;
        return QuitStep{};
    }
    *error = "unknown step '" + verb + "'";
    return std::nullopt;
}

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes from 0x80 up compare above 0x20 and UTF-8 text passes unchanged.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // One hex digit for each half of the byte: 0x1b gives 1 and b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

Script ParseScript(std::string_view text) {
    Script script;
    struct Block {
        int line;
        int count;
        size_t first;  // index of the block's first step
    };
    // Open repeats, innermost last, so an end closes the nearest one.
    std::vector<Block> blocks;
    int number = 0;
    size_t start = 0;
    // The <= lets an empty text, or the empty piece after a final newline, count as one blank
    // line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++number;
        std::string error;
        std::vector<Token> t;
        // A quoted "repeat" is not structural and goes to ParseLine, as does a line that fails to
        // tokenize, whose error is reported from there.
        const bool structural = Tokenize(line, t, &error) && !t.empty() && !t[0].quoted &&
                                (t[0].text == "repeat" || t[0].text == "end");
        if (structural && t[0].text == "repeat") {
            std::optional<int> count = t.size() == 2 ? ToInt(t[1].text) : std::nullopt;
            const bool good = count && *count >= 1 && *count <= kMaxRepeat;
            if (!good) script.errors.push_back({number, Str("expected: repeat COUNT (1 to ", kMaxRepeat, ")")});
            // A bad count still opens a block, so its 'end' is not reported as well.
            blocks.push_back({number, good ? *count : 1, script.steps.size()});
        } else if (structural) {
            if (t.size() != 1) {
                script.errors.push_back({number, "expected: end"});
            } else if (blocks.empty()) {
                script.errors.push_back({number, "'end' without a 'repeat'"});
            } else {
                Block block = blocks.back();
                blocks.pop_back();
                const size_t body = script.steps.size() - block.first;
                // An inner block is already unrolled here, so nesting multiplies. With 4 steps
                // before, a body of 2 and a count of 3 the total is 2 * 3 + 4 = 10. Past the limit
                // the body stays in once and the error names the repeat's line.
                if (body * static_cast<size_t>(block.count) + block.first > kMaxSteps) {
                    script.errors.push_back({block.line, Str("the repeat makes more than ", kMaxSteps, " steps")});
                } else {
                    // Starts at 1 because the body itself is the first pass; copies keep the line
                    // number of the step they came from.
                    for (int i = 1; i < block.count; ++i)
                        for (size_t k = 0; k < body; ++k) script.steps.push_back(script.steps[block.first + k]);
                }
            }
        } else if (auto action = ParseLine(line, &error)) {
            script.steps.push_back({number, std::string(line), std::move(*action)});
        } else if (!error.empty()) {
            // Messages can quote the script, so control characters in them are escaped. Blank
            // lines have no error and add nothing.
            script.errors.push_back({number, Printable(error)});
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    // Added last, so the errors are not strictly in line order.
    for (const Block& open : blocks) script.errors.push_back({open.line, "'repeat' without an 'end'"});
    return script;
}

}  // namespace ts::automation
