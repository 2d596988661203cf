// SPDX-License-Identifier: GPL-3.0-or-later
// The command table and what is made from it: parsing, the README's usage
// block, the manual page and the completion, and the failure lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/command_arguments.h"
#include "cli/command_docs.h"
#include "cli/command_table.h"
#include "cli/failure_text.h"
#include "cli/usage_error.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace tessaly::testing {
namespace {

// The fenced block under "## The command line".
std::string ReadmeBlock() {
    // Each search starts where the one before stopped, and a search from npos finds nothing, so a
    // missing heading or fence carries through to the check below. The opening fence has to be a
    // bare one: a fence with a language after it does not match.
    const std::string readme = ReadBytes(std::string(TESSALY_SOURCE_DIR) + "/README.md");
    const std::size_t section = readme.find("\n## The command line\n");
    const std::size_t open = readme.find("```\n", section);
    const std::size_t close = readme.find("\n```\n", open);
    if (section == std::string::npos || open == std::string::npos || close == std::string::npos) {
        return "";
    }
    // The 4 skips the opening fence and its newline, and the + 1 keeps the newline that ends the
    // last line, so the text compares equal to generated lines that each end in one. For an empty
    // block close is open + 3, which makes the length 0.
    return readme.substr(open + 4, close + 1 - (open + 4));
}

TEST(CommandDocs, TheReadmeShowsTheUsageTheTableMakes) {
    // Compared as whole strings, so a changed option, a different wrap or a stray space fails
    // until the README is pasted again. A README without the section yields "" and fails here too.
    EXPECT_EQ(ReadmeBlock(), ReadmeUsageBlock())
        << "paste the output of build/src/cli/tessaly-cli-docs readme into README.md";
    // The block keeps the README's layout: 100 columns, each further line
    // of a command under its first argument.
    EXPECT_THAT(
        ReadmeUsageBlock(),
        ::testing::HasSubstr("tessaly-cli map SEQUENCE CONDITIONS [-o REPORT] [--picture "
                             "IMAGE] [--bed FILE] [--explain]\n                [--distinct] "
                             "[SEQUENCE OPTIONS] [--both-strands]\n"));
}

TEST(CommandDocs, SynopsisWrapsAndGroups) {
    const CommandSpec& map = *FindCommand("map");
    // Further lines start at column 23, the length of "usage: tessaly-cli " (19) plus "map " (4).
    // The width is a hard limit: the third line is 64 columns long, and " [--both-strands]" would
    // bring it to 81, so that item moves down whole. The false spells out --record, --format and
    // the linear or circular choice, which the README form folds into [SEQUENCE OPTIONS].
    EXPECT_EQ(Synopsis(map, "usage: tessaly-cli ", 80, false),
              "usage: tessaly-cli map SEQUENCE CONDITIONS [-o REPORT] [--picture IMAGE]\n"
              "                       [--bed FILE] [--explain] [--distinct] [--record N]\n"
              "                       [--format FORMAT] [--linear | --circular]\n"
              "                       [--both-strands]\n");
    // With true the options on how to read a sequence become one item. The list comes back
    // unwrapped and in the order shown, the arguments ahead of the options.
    const std::vector<std::string> collapsed = SynopsisItems(*FindCommand("export"), true);
    EXPECT_EQ(collapsed, (std::vector<std::string>{"SEQUENCE", "FIRST", "SECOND", "[-o FILE]",
                                                   "[SEQUENCE OPTIONS]"}));
    // The indent of 2 counts towards the width of 6: "  dddd" fills it exactly, while "a bb ccc"
    // would need 8. The first line gets no indent.
    EXPECT_EQ(Filled("a bb ccc dddd", 6, 2), "a bb\n  ccc\n  dddd\n");
    // A word longer than the width is neither split nor dropped; it takes a line to itself and
    // runs over.
    EXPECT_EQ(Filled("overlong word", 4), "overlong\nword\n");
}

TEST(CommandDocs, EveryOptionIsInTheHelpTheManualAndTheCompletion) {
    const std::string manual = ManPage("9.8.7");
    const std::string completion = BashCompletion();
    // The hyphens are escaped in the title as well, while the dots of the version stay as they
    // are.
    EXPECT_THAT(manual, ::testing::HasSubstr(".TH TESSALY\\-CLI 1 \"\" \"tessaly\\-cli 9.8.7\""));
    // The loop runs over the table itself, so a new command or option is covered without a change
    // here, and it fails if one of the outputs leaves it out.
    for (const CommandSpec& command : CommandTable()) {
        SCOPED_TRACE(command.name);
        const std::string help = CommandHelpText(command);
        // The space after the name ends the match there, so a longer name with the same beginning
        // cannot pass for this one. The newline and the bracket in the checks below do the same
        // work.
        EXPECT_TRUE(help.starts_with("usage: tessaly-cli " + command.name + " ")) << help;
        EXPECT_THAT(OverviewText(), ::testing::HasSubstr("  " + command.name + " "));
        EXPECT_THAT(manual, ::testing::HasSubstr(".SS " + command.name + "\n"));
        EXPECT_THAT(completion, ::testing::HasSubstr("        " + command.name + ")\n"));
        for (const OptionSpec& option : command.options) {
            SCOPED_TRACE(option.longName);
            EXPECT_THAT(help, ::testing::HasSubstr(option.longName));
            // Roff may set a plain "-" as a typographic hyphen, which can then not be searched for
            // or copied as an option; "\-" gives the minus. The expected text is built the same
            // way: "--bed" becomes "\-\-bed".
            std::string roffName;
            for (const char c : option.longName) {
                roffName += c == '-' ? "\\-" : std::string(1, c);
            }
            EXPECT_THAT(manual, ::testing::HasSubstr("\\fB" + roffName + "\\fR"));
            EXPECT_THAT(completion, ::testing::HasSubstr(" " + option.longName));
            // Only the label is looked for, not the value after it; an option without a default is
            // not checked for the label's absence.
            if (!option.defaultValue.empty()) {
                EXPECT_THAT(help, ::testing::HasSubstr("(default: "));
            }
        }
    }
}

TEST(CommandDocs, TheManualPagesAreSetWithoutWarnings) {
    TempFolder folder;
    // The first page is generated and has to be written out for groff to read it; the second is
    // kept by hand in the source tree and is held to the same standard.
    const std::string pages[] = {folder.Write("tessaly-cli.1", ManPage("1.0")),
                                 std::string(TESSALY_SOURCE_DIR) + "/share/tessaly.1"};
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        // -ww turns on all of groff's warnings and -z drops the formatted page, so what remains on
        // stderr is complaints. Exit status 77 stands for a machine without groff and keeps that
        // apart from a failing run.
        const ProgramResult set = RunProgram(
            "/bin/sh", {"-c", "command -v groff >/dev/null || exit 77; groff -man -Tutf8 -ww -z '" +
                                  page + "'"});
        if (set.status == 77) {
            // GTEST_SKIP returns from the whole test, so the second page is not tried either.
            GTEST_SKIP() << "no groff";
        }
        EXPECT_EQ(set.status, 0);
        // Needed beside the status, because groff can warn and still exit with 0.
        EXPECT_EQ(set.err, "");
    }
}

// What bash offers for the words typed so far (the last one being completed).
std::vector<std::string> Completions(const std::string& script, const std::string& words) {
    // Sets by hand what bash sets before it calls a completion function. The words are pasted into
    // an array literal, so the shell splits and unquotes them: "tessaly-cli c" gives two words and
    // COMP_CWORD 1, and a trailing '' gives an empty word to complete.
    const ProgramResult run = RunProgram(
        "/bin/bash", {"-c", "source '" + script + "'; COMP_WORDS=(" + words +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tessaly_cli; "
                                "printf '%s\\n' \"${COMPREPLY[@]}\""});
    std::vector<std::string> offered;
    std::size_t start = 0;
    // The step moves start past the newline before it searches again; the other way round it would
    // find the same newline for ever.
    for (std::size_t end = run.out.find('\n'); end != std::string::npos;
         start = end + 1, end = run.out.find('\n', start)) {
        // With an empty COMPREPLY printf still prints one newline. Dropping empty lines turns that
        // into an empty list, which the cases expecting no offers rely on.
        if (end > start) {
            offered.push_back(run.out.substr(start, end - start));
        }
    }
    return offered;
}

TEST(CommandDocs, TheCompletionOffersCommandsOptionsAndValues) {
    TempFolder folder;
    const std::string script = folder.Write("tessaly-cli", BashCompletion());
    // Its name is all that counts: it is the one entry in the folder that begins with "pla", as
    // the script beside it does not.
    folder.Write("plasmid.gb", "");
    using Words = std::vector<std::string>;
    // The vectors are compared in order, so the order of the offers is fixed too; further down
    // --min comes before --max, which is not alphabetical.
    EXPECT_EQ(Completions(script, "tessaly-cli c"), (Words{"catalogue", "cuts"}));
    EXPECT_EQ(Completions(script, "tessaly-cli --v"), (Words{"--version"}));
    EXPECT_EQ(Completions(script, "tessaly-cli map x --fo"), (Words{"--format"}));
    EXPECT_EQ(Completions(script, "tessaly-cli map x --format g"), (Words{"genbank"}));
    EXPECT_EQ(Completions(script, "tessaly-cli cuts x --m"), (Words{"--min", "--max"}));
    // The value of -n is a number, so nothing is offered, not even file names. The next case
    // offers nothing because --both-strands belongs to map and not to export.
    EXPECT_EQ(Completions(script, "tessaly-cli suggest x -n ''"), Words{});
    EXPECT_EQ(Completions(script, "tessaly-cli export x --b"), Words{});
    EXPECT_EQ(Completions(script, "tessaly-cli sites '" + folder.File("pla") + "'"),
              (Words{folder.File("plasmid.gb")}));
    EXPECT_EQ(Completions(script, "tessaly-cli map x -o '" + folder.File("pla") + "'"),
              (Words{folder.File("plasmid.gb")}));
}

TEST(CommandArgumentsTest, ReadsOptionsInEveryForm) {
    const CommandSpec& map = *FindCommand("map");
    const CommandSpec& suggest = *FindCommand("suggest");
    struct Case {
        const CommandSpec* command;
        std::vector<std::string> arguments;
        std::vector<std::string> positional;
        std::map<std::string, std::string> options;
        std::set<std::string> flags;
    };
    // Options are kept under their long name whichever form was typed. Only the first "=" splits,
    // so "--output=r=s" keeps "r=s", and "--output=" gives an empty value rather than none. A lone
    // "-" is an ordinary argument or value, "--" makes all that follows positional, a repeated
    // flag counts once, and "-5" reaches suggest as a position.
    const std::vector<Case> cases = {
        {&map, {"a", "b", "-o", "r"}, {"a", "b"}, {{"--output", "r"}}, {}},
        {&map, {"a", "--output", "r", "b"}, {"a", "b"}, {{"--output", "r"}}, {}},
        {&map, {"--output=r=s", "a", "b"}, {"a", "b"}, {{"--output", "r=s"}}, {}},
        {&map, {"a", "b", "--output="}, {"a", "b"}, {{"--output", ""}}, {}},
        {&map, {"-", "b", "-o", "-"}, {"-", "b"}, {{"--output", "-"}}, {}},
        {&map, {"a", "b", "--record=2", "--linear"}, {"a", "b"}, {{"--record", "2"}}, {"--linear"}},
        {&map, {"a", "--", "--explain"}, {"a", "--explain"}, {}, {}},
        {&map, {"a", "b", "--explain", "--explain"}, {"a", "b"}, {}, {"--explain"}},
        {&suggest, {"s", "c", "-5", "7", "-n", "2"}, {"s", "c", "-5", "7"}, {{"--count", "2"}}, {}},
        {&suggest,
         {"s", "c", "1", "7", "--count=3", "--tolerance=2.5"},
         {"s", "c", "1", "7"},
         {{"--count", "3"}, {"--tolerance", "2.5"}},
         {}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments) {
            shown += " " + argument;
        }
        SCOPED_TRACE(shown);
        const CommandArguments parsed = ParseCommandArguments(*c.command, c.arguments);
        EXPECT_FALSE(parsed.help);
        EXPECT_EQ(parsed.positional, c.positional);
        EXPECT_EQ(parsed.options, c.options);
        EXPECT_EQ(parsed.flags, c.flags);
    }
    // Values are stored as text and turned into numbers by Number, which takes a leading plus. An
    // option that was not given yields nullopt, so a caller can tell it from a number.
    EXPECT_EQ(ParseCommandArguments(suggest, {"s", "c", "1", "2", "-n", "+3"}).Number("--count"),
              3);
    EXPECT_EQ(ParseCommandArguments(map, {"a", "b"}).Number("--record"), std::nullopt);
}

TEST(CommandArgumentsTest, RefusesWhatTheTableDoesNotAllow) {
    const CommandSpec& map = *FindCommand("map");
    const CommandSpec& cuts = *FindCommand("cuts");
    struct Case {
        const CommandSpec* command;
        std::vector<std::string> arguments;
        std::string hint;
    };
    const std::string mapHint = " (see 'tessaly-cli map --help')";
    const std::string cutsHint = " (see 'tessaly-cli cuts --help')";
    // "=" works with long names only, so "-o=r" is unknown as a whole. Format names are matched by
    // case. 2147483648 is one more than a 32-bit signed integer holds and is refused instead of
    // wrapping. In the last case both the count of arguments and the value of --max are wrong, and
    // the count is what gets reported.
    const std::vector<Case> cases = {
        {&map, {"a", "b", "--explain=yes"}, "option --explain takes no value" + mapHint},
        {&map, {"a", "b", "--colour=red"}, "unknown option --colour" + mapHint},
        {&map, {"a", "b", "-o=r"}, "unknown option -o=r" + mapHint},
        {&map, {"a", "b", "--output"}, "option --output needs a value" + mapHint},
        {&map,
         {"a", "b", "--record", "0"},
         "--record takes a record number from 1 up, not '0'" + mapHint},
        {&map,
         {"a", "b", "--record=x"},
         "--record takes a record number from 1 up, not 'x'" + mapHint},
        {&map,
         {"a", "b", "--format", "FASTA"},
         "--format takes fasta, genbank, embl or raw, not 'FASTA'" + mapHint},
        {&cuts, {"a", "b", "--min", "-1"}, "--min takes a count from 0 up, not '-1'" + cutsHint},
        {&cuts,
         {"a", "b", "--max", "2147483648"},
         "--max takes a count from 0 up, not '2147483648'" + cutsHint},
        {&cuts, {"a", "--max", "x"}, "cuts takes 2 arguments, not 1" + cutsHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        try {
            ParseCommandArguments(*c.command, c.arguments);
            // Reached only if nothing was thrown. It does not end the test, so the remaining cases
            // still run; an exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_EQ(std::string(error.what()), c.hint);
        }
    }
    // Help asked for: nothing else is checked.
    EXPECT_TRUE(ParseCommandArguments(cuts, {"--min", "x", "-h"}).help);
}

TEST(FailureLineTest, NamesTheProgramAndTheFile) {
    struct Case {
        const char* what;
        FileError error;
        std::string line;
    };
    // The path and the operation together give the "cannot write" or "cannot read" wording;
    // without them the message stands alone. The file "F" guards against a plain substring check,
    // since "File access denied" contains that letter and the name must still be told.
    const std::vector<Case> cases = {
        {"a write names its file",
         FileError(ENOTDIR, "Invalid filename", "/no/such/dir/x", FileOperation::Write),
         "tessaly-cli: cannot write /no/such/dir/x: Invalid filename.\n"},
        {"a read names its file",
         FileError(ENOENT, "File not found", "/data/a.RFL", FileOperation::Read),
         "tessaly-cli: cannot read /data/a.RFL: File not found.\n"},
        {"a short name inside the message is still given",
         FileError(EACCES, "File access denied", "F", FileOperation::Write),
         "tessaly-cli: cannot write F: File access denied.\n"},
        {"no file known: the message alone", FileError(ENOSPC, "Disk full"),
         "tessaly-cli: Disk full.\n"},
        {"a message naming the file already is not told it again",
         FileError(ENOENT, "Cannot open file /x/s(1)", "/x/s(1)"),
         "tessaly-cli: Cannot open file /x/s(1)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FailureLine(c.error), c.line);
    }
    // A full stop is added to an ordinary message but not after one that ends in a file name,
    // where it would read as part of the name.
    EXPECT_EQ(FailureLine(Error("'abc' is not a valid integer value")),
              "tessaly-cli: 'abc' is not a valid integer value.\n");
    EXPECT_EQ(FailureLine(Error("Cannot open file /x/seq(1)")),
              "tessaly-cli: Cannot open file /x/seq(1)\n");
    // The lengths are given because a literal would otherwise end at its zero byte: 13 for
    // "tessaly-cli: ", 3 for the message and 2 for ".\n" make 18. A line put together through a C
    // string would lose the "b".
    EXPECT_EQ(FailureLine(Error(std::string("a\0b", 3))), std::string("tessaly-cli: a\0b.\n", 18));
}

}  // namespace
}  // namespace tessaly::testing
