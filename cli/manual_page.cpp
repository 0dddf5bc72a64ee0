#include "cli/manual_page.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "cli/mode.h"
#include "cli/options.h"
#include "cli/program.h"

namespace quelbex {

namespace {

constexpr std::string_view kProgram = "quelbex-convert";

// Text as roff prints it: a backslash escaped, and every '-' the hyphen-minus that a user types
// (a bare '-' may be printed as a hyphen, and a line may break after it).
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Bold(std::string_view text) {
    return "\\fB" + Escaped(text) + "\\fR";
}

std::string Italic(std::string_view text) {
    return "\\fI" + Escaped(text) + "\\fR";
}

// One input line of roff; \& keeps a leading '.' or '\'' from being read as a request.
std::string Line(std::string_view roff) {
    const bool looksLikeRequest = !roff.empty() && (roff[0] == '.' || roff[0] == '\'');
    return (looksLikeRequest ? "\\&" : "") + std::string(roff) + "\n";
}

std::string TextLine(std::string_view text) {
    return Line(Escaped(text));
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::size_t Indent(std::string_view line) {
    return std::min(line.find_first_not_of(' '), line.size());
}

std::string_view Trimmed(std::string_view line) {
    return line.substr(Indent(line));
}

// "quelbex-convert file [volby] VSTUP VÝSTUP" with the program and the mode in bold.
std::string CommandLine(std::string_view usage) {
    usage = Trimmed(usage);
    std::size_t end = usage.find(' ');
    if (end != std::string_view::npos) {
        end = usage.find(' ', end + 1);
    }
    const std::string_view command = usage.substr(0, end);
    const std::string_view rest = end == std::string_view::npos ? "" : usage.substr(end);
    return Line(Bold(command) + Escaped(rest));
}

// Whether `text` starts with a capital letter (ASCII or Czech).
bool StartsWithCapital(std::string_view text) {
    static constexpr std::string_view kCzechCapitals = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
    if (text.empty()) {
        return false;
    }
    if (text[0] >= 'A' && text[0] <= 'Z') {
        return true;
    }
    // Every Czech capital is two bytes of UTF-8.
    for (std::size_t i = 0; text.size() >= 2 && i + 1 < kCzechCapitals.size(); i += 2) {
        if (text.substr(0, 2) == kCzechCapitals.substr(i, 2)) {
            return true;
        }
    }
    return false;
}

// Whether --help's line break before `next` must stay when the text is filled: a line that
// starts with a capital after a sentence, a colon, or a line that is a list of names ("WgsX WgsY
// ... KrovakY") starts something new; any other break only wraps a sentence.
bool KeepsBreak(std::string_view line, std::string_view next) {
    line = Trimmed(line);
    if (line.empty() || !StartsWithCapital(Trimmed(next))) {
        return false;
    }
    const char last = line.back();
    if (last == '.' || last == ':' || (last >= 'A' && last <= 'Z') ||
        (last >= '0' && last <= '9')) {
        return true;
    }
    for (std::size_t at = 0; at < line.size();) {
        if (!StartsWithCapital(line.substr(at))) {
            return false;
        }
        const std::size_t space = line.find(' ', at);
        at = space == std::string_view::npos ? line.size() : space + 1;
    }
    return true;
}

// Lines of running text, filled, with the breaks that KeepsBreak keeps.
std::string FilledLines(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0 && KeepsBreak(lines[k - 1], lines[k])) {
            out += ".br\n";
        }
        out += TextLine(Trimmed(lines[k]));
    }
    return out;
}

// A block of help text, the way --help lays it out: paragraphs apart by empty lines; in each, a
// usage line ("quelbex-convert ...") with lines indented under it becomes a tagged paragraph;
// other lines at the paragraph's own indent are running text, and lines indented deeper (an
// example) are kept as they are.
std::string HelpBlock(std::string_view text) {
    std::string out;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size();) {
        if (Trimmed(lines[i]).empty()) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < lines.size() && !Trimmed(lines[end]).empty()) {
            ++end;
        }
        std::size_t base = Indent(lines[i]);
        for (std::size_t k = i; k < end; ++k) {
            base = std::min(base, Indent(lines[k]));
        }
        // A heading of its own ("Volby režimu file:").
        if (end == i + 1 && base == 0 && lines[i].ends_with(':')) {
            out += ".PP\n" + Line(Bold(lines[i]));
            i = end;
            continue;
        }
        out += ".PP\n";
        for (std::size_t k = i; k < end;) {
            const std::size_t indent = Indent(lines[k]);
            std::size_t run = k + 1;
            if (indent == base && Trimmed(lines[k]).starts_with(kProgram) && run < end &&
                Indent(lines[run]) > base) {
                while (run < end && Indent(lines[run]) > base) {
                    ++run;
                }
                out += ".TP\n" + CommandLine(lines[k]) +
                       FilledLines({lines.begin() + k + 1, lines.begin() + run});
            } else if (indent == base) {
                while (run < end && Indent(lines[run]) == base) {
                    ++run;
                }
                out +=
                    (k > i ? ".br\n" : "") + FilledLines({lines.begin() + k, lines.begin() + run});
            } else {
                while (run < end && Indent(lines[run]) > base) {
                    ++run;
                }
                out += ".RS " + std::to_string(indent - base) + "\n.nf\n";
                for (std::size_t d = k; d < run; ++d) {
                    out += TextLine(lines[d].substr(std::min(indent, Indent(lines[d]))));
                }
                out += ".fi\n.RE\n";
            }
            k = run;
        }
        i = end;
    }
    return out;
}

// The option as a tagged paragraph: its name, its value (the words it takes in bold, a
// placeholder in italics) and its help, line for line as --help shows it.
std::string OptionEntry(const OptionText& option) {
    std::string tag = Bold(option.Name);
    if (!option.Value.empty()) {
        const std::vector<std::string> words = ValueWords(option);
        if (!words.empty() && option.ListWords.empty()) {
            std::string alternatives;
            for (const std::string& word : words) {
                alternatives += (alternatives.empty() ? "" : "|") + Bold(word);
            }
            tag += " " + alternatives;
        } else {
            tag += " " + Italic(option.Value);
        }
    }
    // Line for line as --help: its lists line up their columns. A line too long for the page
    // wraps rather than running past the margin.
    std::string out = ".TP\n" + Line(tag);
    const std::vector<std::string_view> lines = Lines(option.Help);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        out += (k > 0 ? ".br\n" : "") + TextLine(lines[k]);
    }
    return out;
}

std::string OptionList(const std::vector<const OptionText*>& options) {
    std::string out;
    for (const OptionText* option : options) {
        out += OptionEntry(*option);
    }
    return out + OptionEntry(kHelpOption);
}

// The mode's help with its option table as a list of tagged paragraphs.
std::string ModeSection(const Mode& mode) {
    const std::vector<const OptionText*> options = mode.Options();
    const std::string help = mode.Help();
    const std::string optionsHelp = OptionsHelp(options);
    const std::size_t at = help.find(optionsHelp);
    if (at == std::string::npos) {
        throw std::runtime_error("the help of mode " + std::string(mode.Name) +
                                 " does not list its options as OptionsHelp writes them");
    }
    return ".SS \"Režim " + std::string(mode.Name) + "\"\n" + HelpBlock(help.substr(0, at)) +
           OptionList(options) + HelpBlock(std::string_view(help).substr(at + optionsHelp.size()));
}

std::vector<const OptionText*> ProgramOptionTexts() {
    return Texts(ProgramOptions());
}

}  // namespace

std::string ManualPage(std::string_view version) {
    std::string page =
        "'\\\" -*- coding: UTF-8 -*-\n"
        ".\\\" Generated from the option tables of quelbex-convert; edit those, not this page.\n"
        ".TH QUELBEX\\-CONVERT 1 \"\" \"Quelbex " +
        Escaped(version) +
        "\" \"Příkazy uživatele\"\n"
        // Option names must stay whole: no hyphenation, no stretched spaces.
        ".nh\n.ad l\n"
        ".SH JMÉNO\n" +
        Escaped(kProgram) + " \\- " + Escaped(kProgramSummary) + "\n.SH POUŽITÍ\n.nf\n";
    for (const Mode& mode : Modes()) {
        const std::string synopsis = mode.Synopsis();
        for (const std::string_view line : Lines(synopsis)) {
            page += CommandLine(line);
        }
    }
    for (const OptionText* option : ProgramOptionTexts()) {
        page += Line(Bold(kProgram) + " " + Bold(option->Name));
    }
    page += Line(Bold(kProgram) + " [" + Italic("REŽIM") + "] " + Bold(kHelpOption.Name));
    page +=
        ".fi\n.SH POPIS\n" +
        Line(Bold(kProgram) +
             Escaped(" převádí souřadnice WGS84 (nebo ETRS89) do souřadnicového systému S-JTSK a "
                     "zpět, jako okno Quelbex: jeden bod, body ze standardního vstupu po řádcích, "
                     "nebo celý soubor bodů. Prvním slovem je režim a každý režim má své volby. "
                     "Volba s hodnotou se zadává jako ") +
             Bold("--volba hodnota") + " nebo " + Bold("--volba=hodnota") + Escaped("; slovo ") +
             Bold("--") +
             Escaped(" ukončuje volby. Hlášení jsou česky, na standardním chybovém výstupu.")) +
        ".SH REŽIMY\n";
    for (const Mode& mode : Modes()) {
        page += ModeSection(mode);
    }
    page += ".SH \"VOLBY BEZ REŽIMU\"\n" + OptionList(ProgramOptionTexts());
    page +=
        ".SH \"VIZ TAKÉ\"\n"
        ".BR quelbex (1)\n";
    return page;
}

}  // namespace quelbex
