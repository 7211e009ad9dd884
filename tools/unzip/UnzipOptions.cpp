/*
 * Turns orvik-unzip's arguments into options in one pass. Exactly one of -l, -t and -x and one
 * archive path are required; -d and -P each take the next argument as their value. Checks that
 * need every argument run only after the loop.
 */
#include "unzip/UnzipOptions.h"

#include "platform/Text.h"

namespace orvik::unzip {

const char* const kUsage =
    "usage: orvik-unzip -l ARCHIVE             list the entries\n"
    "       orvik-unzip -t [-P PASSWORD] ARCHIVE  test every entry\n"
    "       orvik-unzip -x ARCHIVE -d DIR [-P PASSWORD]\n"
    "                                          extract below DIR\n"
    "       orvik-unzip --help                  this text\n";

namespace {

// Returns the argument after the option at i and moves i onto it, so the loop skips that value. An
// option given last, such as a trailing "-d", raises EUsageError.
std::u16string ValueAfter(const std::vector<std::u16string>& arguments, size_t& i) {
    if (i + 1 >= arguments.size())
        throw EUsageError(ToUtf8(arguments[i]) + " needs a value");
    return arguments[++i];
}

}  // namespace

TUnzipOptions ParseUnzipOptions(const std::vector<std::u16string>& arguments) {
    TUnzipOptions options;
    std::optional<TUnzipCommand> command;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string& argument = arguments[i];
        // Help returns at once, so arguments after it are never checked; a bad argument before it
        // has already thrown.
        if (argument == u"--help" || argument == u"-h") {
            options.Command = TUnzipCommand::Help;
            return options;
        }
        const std::optional<TUnzipCommand> named = argument == u"-l"   ? std::optional(TUnzipCommand::List)
                                                   : argument == u"-t" ? std::optional(TUnzipCommand::Test)
                                                   : argument == u"-x" ? std::optional(TUnzipCommand::Extract)
                                                                       : std::nullopt;
        if (named) {
            if (command)
                throw EUsageError("give one of -l, -t and -x");
            command = named;
        } else if (argument == u"-d") {
            // A repeated -d or -P keeps its last value.
            options.Folder = ValueAfter(arguments, i);
        } else if (argument == u"-P") {
            options.Password = ValueAfter(arguments, i);
        } else if (argument.starts_with(u"-") || !options.Archive.empty()) {
            throw EUsageError("unexpected argument " + ToUtf8(argument));
        } else {
            options.Archive = argument;
        }
    }
    if (!command || options.Archive.empty())
        throw EUsageError("give a command and an archive");
    // -x and a non-empty folder must come together: -x without -d fails, and so does -d with -l or
    // -t. An empty -d value counts as no folder.
    if ((*command == TUnzipCommand::Extract) != !options.Folder.empty())
        throw EUsageError("-d DIR goes with -x, and -x needs it");
    options.Command = *command;
    return options;
}

}  // namespace orvik::unzip
