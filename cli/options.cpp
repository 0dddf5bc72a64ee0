#include "cli/options.h"

#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/name_table.h"

namespace quelbex {

namespace {

// Column where the help of an option starts.
constexpr std::size_t kHelpColumn = 27;

void AppendOption(std::string& text, std::string_view usage, std::string_view help) {
    std::string line = "  " + std::string(usage);
    // A usage too long for its column gets the help on the lines below.
    if (line.size() + 2 > kHelpColumn) {
        text += line + "\n";
        line.clear();
    }
    for (;;) {
        const std::size_t end = help.find('\n');
        line.resize(kHelpColumn, ' ');
        line += help.substr(0, end);
        text += line + "\n";
        line.clear();
        if (end == std::string_view::npos) {
            break;
        }
        help.remove_prefix(end + 1);
    }
}

}  // namespace

Word ClassifyWord(const std::string& word) {
    Word w;
    const bool negativeNumber =
        word.size() > 1 && word[0] == '-' && ((word[1] >= '0' && word[1] <= '9') || word[1] == '.');
    if (word.empty() || word[0] != '-' || word == "-" || negativeNumber) {
        return w;
    }
    w.IsOption = true;
    const std::size_t eq = word.find('=');
    if (word.rfind("--", 0) == 0 && eq != std::string::npos) {
        w.Name = word.substr(0, eq);
        w.HasValue = true;
        w.Value = word.substr(eq + 1);
    } else {
        w.Name = word;
    }
    return w;
}

std::string OptionsHelp(std::span<const OptionText* const> options) {
    std::string text;
    for (const OptionText* option : options) {
        const std::string usage =
            option->Value.empty() ? option->Name : option->Name + " " + option->Value;
        AppendOption(text, usage, option->Help);
    }
    AppendOption(text, "--help", "vypíše tuto nápovědu");
    return text;
}

std::string LayoutLines() {
    std::string text;
    for (const LayoutRow& layout : Layouts()) {
        text += "\n" + std::string(layout.Name) + ": " + std::string(layout.Fields);
        if (!layout.Origin.empty()) {
            text += "\n  (" + std::string(layout.Origin) + ")";
        }
    }
    return text;
}

std::string LayoutByName(std::string_view name, const LayoutRow*& layout) {
    layout = FindLayout(name);
    return layout == nullptr ? "neznámý formát vstupu " + std::string(name) : "";
}

std::string MethodByName(std::string_view name, ConversionMethod& method) {
    const MethodRow* row = FindByName(kMethods, name);
    if (row == nullptr) {
        return "neznámá metoda převodu " + std::string(name);
    }
    method = row->Value;
    return "";
}

std::string MethodHelp() {
    constexpr std::size_t kNameWidth = 11;
    std::string text = "metoda převodu (výchozí " + std::string(kMethods[0].Name) + "):";
    for (const MethodRow& row : kMethods) {
        std::string line = std::string(row.Name);
        for (std::string_view help = row.Help;;) {
            const std::size_t end = help.find('\n');
            line.resize(kNameWidth, ' ');
            text += "\n" + line + std::string(help.substr(0, end));
            line.clear();
            if (end == std::string_view::npos) {
                break;
            }
            help.remove_prefix(end + 1);
        }
    }
    return text;
}

std::string UnknownOption(std::string_view name) {
    return "neznámá volba " + std::string(name);
}

std::string MissingValue(std::string_view name) {
    return "volba " + std::string(name) + " potřebuje hodnotu";
}

std::string UnexpectedValue(std::string_view name) {
    return "volba " + std::string(name) + " nemá hodnotu";
}

}  // namespace quelbex
