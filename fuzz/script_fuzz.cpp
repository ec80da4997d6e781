// Automation scripts: any text parses into steps and line errors, and every step's own line parses
// again to the same kind of step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/automation/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ts::automation::Script script = ts::automation::ParseScript(text);
    for (const ts::automation::ParseError& e : script.errors)
        if (e.line <= 0 || e.message.empty()) std::abort();
    for (const ts::automation::Step& step : script.steps) {
        std::string error;
        auto again = ts::automation::ParseLine(step.source, &error);
        if (!again || again->index() != step.action.index()) std::abort();
        if (auto* set = std::get_if<ts::automation::SetStore>(&step.action))
            (void)ts::automation::FormatValue(set->value);
    }
    return 0;
}
