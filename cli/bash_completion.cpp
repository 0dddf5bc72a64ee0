/*
 * Builds the text of a bash completion script from the program's option tables, so the words
 * offered follow those tables. The script itself is fixed text with three generated pieces spliced
 * in: the first words, a case branch per mode, and a case branch per mode and option that takes a
 * value. The branches only assign shell variables (options, valued, words, list), which the fixed
 * text declares empty beforehand and reads afterwards, so the names must agree on both sides.
 */
#include "cli/bash_completion.h"

#include <vector>

#include "cli/mode.h"
#include "cli/options.h"
#include "cli/program.h"

namespace quelbex {

namespace {

// A word in single quotes for bash.
std::string Quoted(std::string_view word) {
    // Bash has no escape inside single quotes, so a quote in the word closes the string, adds an
    // escaped quote and opens it again: a'b becomes 'a'\''b'.
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// One space between words, because compgen -W splits its list at blanks. No words give an empty
// text.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// The help option is not among a mode's own options, so it is added here to be offered as well.
std::vector<std::string> Names(const std::vector<const OptionText*>& options) {
    std::vector<std::string> names;
    for (const OptionText* option : options) {
        names.push_back(option->Name);
    }
    names.push_back(kHelpOption.Name);
    return names;
}

// The case branches that set, for a mode, `options` (every option name) and `valued` (those that
// take a value).
std::string ModeCases() {
    std::string cases;
    for (const Mode& mode : Modes()) {
        const std::vector<const OptionText*> options = mode.Options();
        std::vector<std::string> valued;
        for (const OptionText* option : options) {
            // An empty Value marks a switch. It must stay out of `valued`, or the script would
            // complete the word after it as its value instead of as a file name or option.
            if (!option->Value.empty()) {
                valued.push_back(option->Name);
            }
        }
        cases += "        " + Quoted(mode.Name) + ") options=" + Quoted(Joined(Names(options))) +
                 " valued=" + Quoted(Joined(valued)) + " ;;\n";
    }
    return cases;
}

// The case branches that set, for an option with a value, the words it takes and whether they
// form a comma-separated list.
std::string ValueCases() {
    std::string cases;
    for (const Mode& mode : Modes()) {
        for (const OptionText* option : mode.Options()) {
            if (!option->Value.empty()) {
                // The key joins mode and option, as the script matches "$mode $option", so one
                // option name can take different words in two modes. An option without fixed words
                // gets an empty list, which the script answers with file names.
                cases += "        " + Quoted(std::string(mode.Name) + " " + option->Name) +
                         ") words=" + Quoted(Joined(ValueWords(*option))) +
                         (option->ListWords.empty() ? "" : " list=1") + " ;;\n";
            }
        }
    }
    return cases;
}

// What may stand right after the command name: a mode, an option of the program itself or the help
// option.
std::string FirstWords() {
    std::vector<std::string> words;
    for (const Mode& mode : Modes()) {
        words.emplace_back(mode.Name);
    }
    for (const OptionText* option : Texts(ProgramOptions())) {
        words.push_back(option->Name);
    }
    words.push_back(kHelpOption.Name);
    return Quoted(Joined(words));
}

}  // namespace

// The order of the script's tests matters: "--" is looked for first, then the mode fills `valued`,
// and only then can the previous word be known to await a value. For "--columns=planar,w" split at
// '=', the previous word is "=", the option is the word before it and the value is "planar,w". The
// list step moves "planar," into the prefix and completes "w" alone, giving "planar,wgs".
std::string BashCompletion() {
    return "# bash completion for quelbex-convert, generated from its option tables at build "
           "time.\n"
           "\n"
           "# File names starting with $1, each after the prefix $2.\n"
           "_quelbex_convert_files() {\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    mapfile -t COMPREPLY < <(compgen -f -P \"${2-}\" -- \"$1\")\n"
           "}\n"
           "\n"
           "_quelbex_convert() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev= mode=${COMP_WORDS[1]-} i\n"
           "    local options= valued= option= value= prefix= words= list=\n"
           "    COMPREPLY=()\n"
           "    if ((COMP_CWORD <= 1)); then\n"
           "        mapfile -t COMPREPLY < <(compgen -W " +
           FirstWords() +
           " -- \"$cur\")\n"
           "        return 0\n"
           "    fi\n"
           "    prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    # After \"--\" every word is an operand.\n"
           "    for ((i = 2; i < COMP_CWORD; i++)); do\n"
           "        if [[ ${COMP_WORDS[i]} == -- ]]; then\n"
           "            _quelbex_convert_files \"$cur\"\n"
           "            return 0\n"
           "        fi\n"
           "    done\n"
           "    case $mode in\n" +
           ModeCases() +
           "        *) return 0 ;;\n"
           "    esac\n"
           "    # Whose value is being typed: \"--opt VALUE\", \"--opt=VALUE\" as one word, or\n"
           "    # the same split at '=' (readline splits there by COMP_WORDBREAKS).\n"
           "    if [[ $cur == --*=* ]]; then\n"
           "        option=${cur%%=*} value=${cur#*=} prefix=${cur%%=*}=\n"
           "    elif [[ $cur == = && \" $valued \" == *\" $prev \"* ]]; then\n"
           "        option=$prev\n"
           "    elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then\n"
           "        option=${COMP_WORDS[COMP_CWORD - 2]} value=$cur\n"
           "    elif [[ \" $valued \" == *\" $prev \"* ]]; then\n"
           "        option=$prev value=$cur\n"
           "    elif [[ $cur == -?* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
           "        return 0\n"
           "    else\n"
           "        _quelbex_convert_files \"$cur\"\n"
           "        return 0\n"
           "    fi\n"
           "    [[ \" $valued \" == *\" $option \"* ]] || return 0\n"
           "    case \"$mode $option\" in\n" +
           ValueCases() +
           "    esac\n"
           "    if [[ -z $words ]]; then\n"
           "        _quelbex_convert_files \"$value\" \"$prefix\"\n"
           "        return 0\n"
           "    fi\n"
           "    # A list completes its last item, after those already typed.\n"
           "    if [[ -n $list && $value == *,* ]]; then\n"
           "        prefix+=${value%,*},\n"
           "        value=${value##*,}\n"
           "    fi\n"
           "    mapfile -t COMPREPLY < <(compgen -P \"$prefix\" -W \"$words\" -- \"$value\")\n"
           "    return 0\n"
           "}\n"
           "\n"
           "complete -F _quelbex_convert quelbex-convert\n";
}

}  // namespace quelbex
