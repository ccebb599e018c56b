/*
 * Builds each program's command line on CLI11. Every option's values pass through a Take, which
 * either stores the value or returns what is allowed; a refusal becomes a CLI11 ValidationError
 * carrying the one line from Refusal. parse prints the help or the version and exits with 0, and
 * turns any other parse error into one Fail line with exit code 2. messageFor reshapes CLI11's
 * leftover-argument and missing-value errors into that shape. programName is set by the
 * constructor and heads every Report and Fail line.
 */
#include "world/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace qorva::cli {

namespace {

// The program every message names; set once, by its command line.
std::string programName = "qorva";

// Decimal digits only: "010" is ten, and "0x10" or "-1" is no whole number.
bool parseWholeNumber(const std::string& text, long& out) {
    // Capping the text at 18 digits keeps the value below 2^63, so std::stol cannot overflow where
    // long is 64 bits. Because only digits pass, a sign or a hex prefix is refused before stol
    // sees it.
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stol(text);
    return true;
}

// A value as the message quotes it: control bytes escaped, so the message stays one line.
std::string quoted(const std::string& value) {
    std::string out = "'";
    for (const char c : value) {
        // Bytes below 32 and DEL become escapes, so a tab shows as \x09. Bytes from 128 up pass
        // through unchanged, so UTF-8 text stays readable.
        if (static_cast<unsigned char>(c) >= 32 && c != 127) {
            out += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
        out += escaped;
    }
    return out + "'";
}

// CLI11's own refusals, in the same shape as ours where it leaves the shape to us.
std::string messageFor(const CLI::ParseError& error, const CLI::App& app) {
    // Only the first leftover argument is named. "-x" reads as an unknown option, while "-" alone
    // or "file" reads as an unexpected argument.
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::vector<std::string> extras = app.remaining();
        if (!extras.empty()) {
            const std::string& first = extras.front();
            const bool looksLikeOption = first.size() > 1 && first[0] == '-';
            return (looksLikeOption ? "unknown option " : "unexpected argument ") + quoted(first) +
                   " (see --help)";
        }
    }
    // CLI11 names the option first: "--count: 1 required N missing".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        const std::string what = error.what();
        // The name is the text before the first colon. If no option has that name, CLI11's own
        // text is returned unchanged.
        const std::string name = what.substr(0, what.find(':'));
        if (const CLI::Option* option = app.get_option_no_throw(name))
            return name + " needs a value: " + option->get_type_name();
    }
    return error.what();
}

// The lambda holds target by reference, so target must outlive the parse. Both std::string and
// std::optional<std::string> take the assignment.
template <class Target> Take nonEmpty(Target& target, const std::string& valueName) {
    return [&target, valueName](const std::string& value) -> std::string {
        if (value.empty()) return "a non-empty " + valueName;
        target = value;
        return {};
    };
}

} // namespace

CommandLine::CommandLine(std::string program, std::string description)
    : app_(std::move(description), program) {
    // Each CommandLine constructed replaces the shared name that Report and Fail print.
    programName = std::move(program);
    app_.set_help_flag("-h,--help", "Print this help and exit");
    app_.set_version_flag("--version", programName + " " + QORVA_VERSION,
                          "Print the version and exit");
}

CLI::Option* CommandLine::option(const std::string& name, const std::string& valueName,
                                 const std::string& help, Take take) {
    // take runs on every value in the order given. The first refusal throws, and parse catches the
    // throw as a ParseError and ends the program through Fail.
    const auto takeEach = [name, take](const CLI::results_t& values) {
        for (const std::string& value : values)
            if (const std::string allowed = take(value); !allowed.empty())
                throw CLI::ValidationError(Refusal(name, allowed, value));
        return true;
    };
    // expected(1) gives each occurrence exactly one value, and TakeAll hands every occurrence to
    // takeEach. So a repeated option's later value overwrites the earlier one unless take
    // collects.
    return app_.add_option(name, takeEach, help)
        ->type_name(valueName)
        ->type_size(1)
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CLI::Option* CommandLine::flag(const std::string& name, bool& target, const std::string& help) {
    // Refuses a value attached to the flag, such as --flag=false.
    return app_.add_flag(name, target, help)->disable_flag_override();
}

CLI::Option* CommandLine::text(const std::string& name, std::string& target,
                               const std::string& valueName, const std::string& help) {
    return option(name, valueName, help, nonEmpty(target, valueName));
}

CLI::Option* CommandLine::text(const std::string& name, std::optional<std::string>& target,
                               const std::string& valueName, const std::string& help) {
    return option(name, valueName, help, nonEmpty(target, valueName));
}

CLI::Option* CommandLine::number(const std::string& name, long& target, long min, long max,
                                 const std::string& valueName, const std::string& help) {
    // With min 0 and max 100 this reads "a whole number from 0 to 100", and the help gains " (0 to
    // 100)".
    const std::string allowed =
        "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return option(name, valueName,
                  help + " (" + std::to_string(min) + " to " + std::to_string(max) + ")",
                  [&target, min, max, allowed](const std::string& value) -> std::string {
                      long number = 0;
                      // On refusal target keeps its previous value. Since only digits parse, no
                      // negative value is accepted whatever min is.
                      if (!parseWholeNumber(value, number) || number < min || number > max)
                          return allowed;
                      target = number;
                      return {};
                  });
}

CLI::Option* CommandLine::choice(const std::string& name, std::string& target,
                                 std::vector<std::string> allowed, const std::string& help) {
    const std::string valueName = [&] {
        std::string joined;
        // Joins the choices into the value name, so {"a","b","c"} shows as "a|b|c".
        for (const auto& item : allowed) joined += (joined.empty() ? "" : "|") + item;
        return joined;
    }();
    return option(name, valueName, help,
                  [&target, allowed](const std::string& value) -> std::string {
                      for (const auto& item : allowed)
                          if (value == item) {
                              target = value;
                              return {};
                          }
                      return OneOf(allowed);
                  });
}

void CommandLine::parse(int argc, char** argv) {
    try {
        // CLI11 reports --help and --version by throwing. Those two catches come before the
        // general ParseError one because CLI11 derives both from ParseError.
        app_.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app_.help();
        std::exit(0);
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        std::exit(0);
    } catch (const CLI::ParseError& error) {
        Fail(messageFor(error, app_));
    }
}

Take Collect(std::vector<std::string>& target, Take check) {
    return [&target, check](const std::string& value) {
        std::string allowed = check(value);
        // Only accepted values are appended, so target keeps them in the order given.
        if (allowed.empty()) target.push_back(value);
        return allowed;
    };
}

std::string Refusal(const std::string& option, const std::string& allowed,
                    const std::string& value) {
    return option + " takes " + allowed + ", got " + quoted(value);
}

std::string OneOf(const std::vector<std::string>& allowed) {
    std::string text;
    for (size_t i = 0; i < allowed.size(); ++i)
        text += (i == 0 ? "" : i + 1 == allowed.size() ? " or " : ", ") + allowed[i];
    return text;
}

void Fail(const std::string& message) {
    Report(message);
    std::exit(2);
}

void Report(const std::string& message) {
    // std::endl flushes, so the line is written even when Fail exits right after.
    std::cerr << programName << ": " << message << std::endl;
}

} // namespace qorva::cli
