/*
 * Turns command text into names and parameters in one forward pass. ParseCommands builds a Parser,
 * whose Run takes bracket after bracket; each level calls the one below it, and all of them move
 * the shared position at_. A failure travels up as false or nullopt and ends the pass, so at_ is
 * never wound back. Unquoted works apart from this, on a parameter already parsed.
 */
#include "platform/progman/progman_commands.h"

#include <cctype>
#include <optional>

namespace progman {
namespace {

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    ParsedCommands Run() {
        ParsedCommands parsed;
        SkipSpace();
        // Empty or blank text gives no commands and still counts as complete. In "[a] x" the
        // command a is kept, then x ends the loop with complete false.
        while (!AtEnd()) {
            if (!Bracket(parsed.commands)) {
                parsed.complete = false;
                break;
            }
            SkipSpace();
        }
        return parsed;
    }

  private:
    bool AtEnd() const { return at_ >= text_.size(); }
    // The '\0' given at the end matches nothing the skipping and name loops accept, so they stop
    // there without a bounds check.
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    void SkipBlanks() {
        while (Peek() == ' ' || Peek() == '\t')
            ++at_;
    }
    void SkipSpace() {
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')
            ++at_;
    }

    // "[" command { command } "]"; a bracket's commands count only when the
    // whole bracket parses.
    bool Bracket(std::vector<Command>& commands) {
        if (Peek() != '[')
            return false;
        ++at_;
        std::vector<Command> inBracket;
        for (;;) {
            SkipBlanks();
            // An empty bracket is refused: in "[]" this test fails, and ParseCommand then finds no
            // name at the ']'.
            if (Peek() == ']' && !inBracket.empty()) {
                ++at_;
                break;
            }
            auto command = ParseCommand();
            if (!command)
                return false;
            inBracket.push_back(std::move(*command));
        }
        commands.insert(commands.end(), inBracket.begin(), inBracket.end());
        return true;
    }

    std::optional<Command> ParseCommand() {
        Command command;
        // isalnum is undefined for negative values other than EOF, which a plain char above 127
        // can be.
        while (std::isalnum(static_cast<unsigned char>(Peek())))
            command.name += text_[at_++];
        if (command.name.empty())
            return std::nullopt;
        SkipBlanks();
        if (Peek() == '(' && !ParseParameters(command.parameters))
            return std::nullopt;
        return command;
    }

    bool ParseParameters(std::vector<std::string>& parameters) {
        ++at_; // '('
        SkipBlanks();
        if (Peek() == ')') {
            ++at_;
            return true;
        }
        // An empty place counts, so later parameters keep their positions: "(a,,b)" gives "a", ""
        // and "b".
        for (;;) {
            auto parameter = ParseParameter();
            if (!parameter)
                return false;
            parameters.push_back(std::move(*parameter));
            const char next = Peek();
            ++at_;
            if (next == ')')
                return true;
            if (next != ',')
                return false;
        }
    }

    // One parameter and the blanks after it, up to its ',' or ')'.
    std::optional<std::string> ParseParameter() {
        SkipBlanks();
        std::string value;
        while (!AtEnd() && Peek() != ',' && Peek() != ')') {
            if (Peek() == '"') {
                const std::size_t close = text_.find('"', at_ + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                // The quoted run is copied whole, so its commas and brackets never reach the tests
                // of this loop.
                value += text_.substr(at_, close + 1 - at_);
                at_ = close + 1;
                continue;
            }
            if (Peek() == '(' || Peek() == '[' || Peek() == ']')
                return std::nullopt;
            value += text_[at_++];
        }
        if (AtEnd())
            return std::nullopt;
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

ParsedCommands ParseCommands(std::string_view text) {
    return Parser(text).Run();
}

std::string Unquoted(std::string_view parameter) {
    // The next quote must be the last character: "a b" loses its quotes, but "a" "b" closes early
    // and stays as it is.
    if (parameter.size() >= 2 && parameter.front() == '"' &&
        parameter.find('"', 1) == parameter.size() - 1)
        return std::string(parameter.substr(1, parameter.size() - 2));
    return std::string(parameter);
}

} // namespace progman
