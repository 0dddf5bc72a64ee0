/*
 * Turns tables of options, layouts and methods into help text and completion words, and looks
 * names from the command line up in them. ClassifyWord decides for ParseArguments whether a word
 * is an option. LayoutByName and MethodByName do the work of options' Apply functions, so they
 * report through the returned text, where empty means success.
 */
#include "cli/options.h"

#include <algorithm>

#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/name_table.h"

namespace quelbex {

namespace {

// Column where the help of an option starts.
constexpr std::size_t kHelpColumn = 27;

// Help starts after 27 characters. "--layout ascii|waypoint" has 23, which with the indent and a
// gap of two makes exactly 27 and still fits; one character more moves the help to the next line.
void AppendOption(std::string& text, std::string_view usage, std::string_view help) {
    std::string line = "  " + std::string(usage);
    // A usage too long for its column gets the help on the lines below.
    if (line.size() + 2 > kHelpColumn) {
        text += line + "\n";
        line.clear();
    }
    for (;;) {
        const std::size_t end = help.find('\n');
        // This only pads: the line holds at most 25 characters on the first pass and is empty on
        // later ones.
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

// For an operand the result stays at its defaults, so the caller must take the text from the word
// itself. A bare "--" would count as an option here; ParseArguments handles it before calling.
Word ClassifyWord(const std::string& word) {
    Word w;
    // Coordinates may be negative, so "-14.4" and "-.5" are operands, while "-x" is an option.
    const bool negativeNumber =
        word.size() > 1 && word[0] == '-' && ((word[1] >= '0' && word[1] <= '9') || word[1] == '.');
    if (word.empty() || word[0] != '-' || word == "-" || negativeNumber) {
        return w;
    }
    w.IsOption = true;
    const std::size_t eq = word.find('=');
    // Only the first '=' splits, so a value may contain more of them. "--layout=" has a value,
    // though an empty one, and the parser does not take the next word for it.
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
    AppendOption(text, kHelpOption.Name, kHelpOption.Help);
    return text;
}

std::vector<std::string> ValueWords(const OptionText& option) {
    if (!option.ListWords.empty()) {
        return option.ListWords;
    }
    // One character outside this set makes the Value a placeholder: "ascii|waypoint" gives two
    // words, "SEZNAM" none.
    const bool alternatives = !option.Value.empty() &&
                              option.Value.find_first_not_of(
                                  "abcdefghijklmnopqrstuvwxyz0123456789-_|") == std::string::npos;
    std::vector<std::string> words;
    for (std::string_view rest = option.Value; alternatives;) {
        const std::size_t bar = rest.find('|');
        words.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(bar + 1);
    }
    return words;
}

// Each entry begins with a line break instead of ending with one, so the result can follow a
// heading directly.
std::string LayoutLines() {
    std::string text;
    for (const LayoutRow& layout : Layouts()) {
        text.append("\n").append(layout.Name).append(": ").append(layout.Fields);
        if (!layout.Origin.empty()) {
            text.append("\n  (").append(layout.Origin).append(")");
        }
    }
    return text;
}

// An unknown name leaves `layout` null, whereas MethodByName leaves its target unchanged.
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

std::string NamedHelpLines(std::string_view name, std::string_view help, std::size_t nameWidth) {
    std::string text;
    std::string line(name);
    for (;;) {
        const std::size_t end = help.find('\n');
        // The max keeps a name longer than the width from being cut. With a width of 11, a
        // four-letter name gets seven spaces.
        line.resize(std::max(nameWidth, line.size()), ' ');
        text += "\n" + line + std::string(help.substr(0, end));
        line.clear();
        if (end == std::string_view::npos) {
            return text;
        }
        help.remove_prefix(end + 1);
    }
}

std::string MethodHelp() {
    // The first row is announced as the default, so the table's order has to agree with the
    // initial value in the settings, such as PointSettings::Method.
    std::string text = "metoda převodu (výchozí " + std::string(kMethods[0].Name) + "):";
    for (const MethodRow& row : kMethods) {
        text += NamedHelpLines(row.Name, row.Help, 11);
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
