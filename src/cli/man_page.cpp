// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page tessaly-cli(1), written in roff from the command table.

#include "cli/command_docs.h"

namespace tessaly {

namespace {

// Text as roff sets it: a backslash and a minus sign escaped, and a line
// that would start with a control character guarded.
std::string Roff(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            // A bare backslash would start a roff escape; \e prints one.
            escaped += "\\e";
        } else if (c == '-') {
            // roff may set a bare '-' as a hyphen, which would spoil option names for searching
            // and copying.
            escaped += "\\-";
        } else {
            escaped += c;
        }
    }
    // \& has no width but keeps the '.' or quote from being the first character of a line, where
    // roff would take the line for a request: ".fa" becomes "\&.fa". Only the start of the whole
    // text is tested.
    if (escaped.starts_with('.') || escaped.starts_with('\'')) {
        escaped.insert(0, "\\&");
    }
    return escaped;
}

// The text is escaped before the font changes are put round it; the other way about, the
// backslashes of \fB and \fR would be escaped too.
std::string Bold(const std::string& text) {
    return "\\fB" + Roff(text) + "\\fR";
}
std::string Italic(const std::string& text) {
    return "\\fI" + Roff(text) + "\\fR";
}

// A synopsis item with its option names bold and its value names italic,
// kept on one line.
std::string RoffItem(const std::string& item) {
    std::string text;
    std::string word;
    // Ends the word gathered so far and styles it: bold if it starts with '-', plain if it is a
    // lone '|', italic otherwise. An empty word adds nothing, so a bracket right after a space
    // does no harm.
    const auto flush = [&] {
        if (word.empty()) {
            return;
        }
        text += word.starts_with('-') ? Bold(word) : (word == "|" ? word : Italic(word));
        word.clear();
    };
    // As an example, "[--insert FILE]" keeps its '[', sets --insert in bold at the space, adds an
    // unbreakable space, sets FILE in italics at the ']' and then keeps the ']'.
    for (const char c : item) {
        if (c == '[' || c == ']') {
            flush();
            text += c;
        } else if (c == ' ') {
            flush();
            text += "\\ ";  // an item is never broken across lines
        } else {
            word += c;
        }
    }
    // An item that does not end in a bracket still has its last word waiting.
    flush();
    return text;
}

// Each item goes on an input line of its own between .SY and .YS, so roff can break the synopsis
// between items while RoffItem prevents a break within one.
std::string RoffSynopsis(const CommandSpec& command) {
    std::string text = ".SY \"tessaly-cli " + command.name + "\"\n";
    for (const std::string& item : SynopsisItems(command, false)) {
        text += RoffItem(item) + "\n";
    }
    return text + ".YS\n";
}

// With the short name -o, the long name --output and the value FILE, the tag reads "-o, --output
// FILE", names in bold and the value in italics. Without a short name the comma is left out too.
std::string OptionTag(const OptionSpec& option) {
    std::string tag = option.shortName.empty() ? "" : Bold(option.shortName) + ", ";
    tag += Bold(option.longName);
    if (option.TakesValue()) {
        tag += " " + Italic(option.valueName);
    }
    return tag;
}

}  // namespace

// The command table is walked twice, for the synopsis at the top and for a section on each
// command, so a new entry in the table shows up in both places.
std::string ManPage(const std::string& version) {
    std::string page = ".TH TESSALY\\-CLI 1 \"\" \"tessaly\\-cli " + Roff(version) +
                       "\" \"User Commands\"\n"
                       ".nh\n"
                       ".SH NAME\n"
                       "tessaly\\-cli \\- plan restriction\\-digest experiments from the command "
                       "line\n"
                       ".SH SYNOPSIS\n";
    for (const CommandSpec& command : CommandTable()) {
        page += RoffSynopsis(command);
    }
    page +=
        ".SY tessaly\\-cli\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR | \\fICOMMAND\\fR "
        "\\fB\\-\\-help\\fR\n.YS\n"
        ".SH DESCRIPTION\n"
        "The command line of Tessaly, the restriction map planner: each command reads the "
        "files the window reads and writes those it writes, without a display.\n"
        ".PP\n" +
        Roff(
            "A SEQUENCE named - is read from standard input (raw unless --format says "
            "otherwise), and an output file named - is written to standard output. Files "
            "named with options are each written to a temporary file beside them and renamed "
            "into place together once every one is complete, so a failed run leaves all of "
            "them as they were; standard output is written after them.") +
        "\n.SH COMMANDS\n";
    for (const CommandSpec& command : CommandTable()) {
        page += ".SS " + command.name + "\n" + RoffSynopsis(command) + ".PP\n" +
                Roff(command.description) + "\n";
        for (const PositionalSpec& positional : command.positionals) {
            // .TP takes the next input line as the tag and what follows as its indented text, so
            // the tag must stay on one line.
            page += ".TP\n" + Italic(positional.name) + "\n" + Roff(positional.help) + "\n";
        }
        for (const OptionSpec& option : command.options) {
            page += ".TP\n" + OptionTag(option) + "\n" + Roff(OptionHelp(option)) + "\n";
        }
    }
    // This part is fixed text, not drawn from the table: a change to the exit statuses has to be
    // made here as well.
    page +=
        ".SH EXIT STATUS\n"
        ".TP\n0\nThe command did what it was asked.\n"
        ".TP\n1\nThe operation failed; its message is on standard error, after "
        "\\(lqtessaly\\-cli: \\(rq and the file it concerns.\n"
        ".TP\n2\nThe command line cannot be run as written; a one\\-line hint is on standard "
        "error.\n"
        ".SH SEE ALSO\n"
        ".BR tessaly (1)\n";
    return page;
}

}  // namespace tessaly
