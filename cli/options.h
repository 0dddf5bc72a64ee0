// Command-line options as tables: each mode lists its options once, as rows, and both the parsing
// and the usage text are made from that list. A new option is one row and the code it runs.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelbex {

struct OptionText {
    std::string Name;  // "--layout"
    // What it takes, as the usage shows it: either the words it accepts, in lower case and joined
    // by '|' ("ascii|waypoint"), which the shell completion offers, or a placeholder in capitals
    // ("SEZNAM"). Empty: nothing.
    std::string Value;
    std::string Help;  // Czech; each '\n' starts a further line of the help
    // For a value that is a comma-separated list: the words of the list, for the completion.
    std::vector<std::string> ListWords = {};
};

// The row that every mode and the program itself take; the parsing handles it before the tables.
inline const OptionText kHelpOption = {"--help", "", "vypíše tuto nápovědu"};

// The words an option's value may be, from its Value (its '|' alternatives) or its ListWords;
// empty for a placeholder or no value.
std::vector<std::string> ValueWords(const OptionText& option);

template <class Settings>
struct Option : OptionText {
    // Sets what the option sets from its value (empty for an option that takes none); returns
    // an error text for a value it does not take, else empty.
    std::string (*Apply)(Settings& settings, std::string_view value);
};

// Options and operands of one call. Error is empty when the words made sense.
struct ParsedCall {
    bool Help = false;  // --help, which every mode has
    std::vector<std::string> Operands;
    std::string Error;
};

// The option a word names ("--name" or "--name=value"), or whether it is an operand: "-", any
// word not starting with '-', a negative number, and every word after "--".
struct Word {
    bool IsOption = false;
    std::string Name;
    bool HasValue = false;
    std::string Value;
};
Word ClassifyWord(const std::string& word);

// "  --name VALUE  help" lines, the help's further lines aligned under its first, and a last
// line for --help.
std::string OptionsHelp(std::span<const OptionText* const> options);

// Messages for the ways a call can go wrong.
std::string UnknownOption(std::string_view name);
std::string MissingValue(std::string_view name);
std::string UnexpectedValue(std::string_view name);

template <class Settings>
ParsedCall ParseArguments(std::span<const Option<Settings>> options,
                          const std::vector<std::string>& args, Settings& settings) {
    ParsedCall call;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (optionsEnded) {
            call.Operands.push_back(args[i]);
            continue;
        }
        if (args[i] == "--") {
            optionsEnded = true;
            continue;
        }
        const Word word = ClassifyWord(args[i]);
        if (!word.IsOption) {
            call.Operands.push_back(args[i]);
            continue;
        }
        if (word.Name == kHelpOption.Name && !word.HasValue) {
            call.Help = true;
            continue;
        }
        const Option<Settings>* option = nullptr;
        for (const Option<Settings>& row : options) {
            if (row.Name == word.Name) {
                option = &row;
            }
        }
        if (option == nullptr) {
            call.Error = UnknownOption(word.Name);
            return call;
        }
        std::string value = word.Value;
        if (option->Value.empty() && word.HasValue) {
            call.Error = UnexpectedValue(word.Name);
            return call;
        }
        if (!option->Value.empty() && !word.HasValue) {
            if (i + 1 == args.size()) {
                call.Error = MissingValue(word.Name);
                return call;
            }
            value = args[++i];
        }
        call.Error = option->Apply(settings, value);
        if (!call.Error.empty()) {
            return call;
        }
    }
    return call;
}

// The names of a table's rows joined by `separator`: "ascii|waypoint".
template <class Rows>
std::string JoinNames(const Rows& rows, std::string_view separator) {
    std::string text;
    for (const auto& row : rows) {
        text += (text.empty() ? "" : std::string(separator)) + std::string(row.Name);
    }
    return text;
}

struct LayoutRow;

// The layout called `name` into `layout`; an error text when there is none, else empty.
std::string LayoutByName(std::string_view name, const LayoutRow*& layout);

// One help line per input layout: "ascii: id, délka, šířka[, další sloupce]".
std::string LayoutLines();

enum class ConversionMethod;

// The method called `name` into `method`; an error text when there is none, else empty.
std::string MethodByName(std::string_view name, ConversionMethod& method);

// The --method option's help: the default, then one line per method with its help.
std::string MethodHelp();

// A table row's help lines: "\n", the name padded to `nameWidth`, the help's first line; each
// further line of the help (after '\n') starts under the first.
std::string NamedHelpLines(std::string_view name, std::string_view help, std::size_t nameWidth);

// The texts of a table's rows, for OptionsHelp.
template <class Settings>
std::vector<const OptionText*> Texts(std::span<const Option<Settings>> options) {
    std::vector<const OptionText*> texts;
    for (const Option<Settings>& option : options) {
        texts.push_back(&option);
    }
    return texts;
}

}  // namespace quelbex
