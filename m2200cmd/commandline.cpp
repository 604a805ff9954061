/*
 * Turns m2200cmd's argument list into a CommandLine and a ParseResult. parse_command_line walks
 * the arguments once, left to right, keeping one file name and setting flags, and hands each
 * -switches= value to parse_switches, which splits it on ';' and checks every pair's pin with
 * calc_pin. The first error ends the walk and asks for the usage text, with a message for every
 * error except a help request. A later -clearall or -switches= overwrites the link list written by
 * an earlier one.
 */
#include "commandline.h"

#include <string.h>

namespace {

const char kSyntaxError[] = "Syntax error in '-switches' option.";
const char kWrongPin[] = "Incorrect pin code passed.";
const char kMultipleFiles[] = "Multiple 'filename' parameters on the command line.";
const char kSwitches[] = "switches=";

// Link serials travel in 15 bits; bit 15 of the bind request is a flag.
const unsigned kMaxSerial = 0x7FFF;

// Only ASCII letters change; any other byte stays as it is and so falls outside 'P'..'Z' in
// parse_switches.
char ascii_upper(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }

// A decimal number 0-65535 made of digits only, starting at pos.
bool read_number(const std::string &text, size_t &pos, unsigned &value) {
    size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + unsigned(text[pos] - '0');
        // Checked after every digit, so the value never grows far enough to overflow: "65536" is
        // refused at its last digit. Leading zeros pass, so "00012" reads as 12.
        if (value > 0xFFFF) return false;
        ++pos;
    }
    // No digits at all is a failure; pos is left on the first non-digit either way.
    return pos > start;
}

// "-h" and "--help" ask for the usage text as "-?" does.
bool is_help(const char *word) {
    return !strcmp(word, "?") || !strcmp(word, "h") || !strcmp(word, "-help");
}

bool is_known_option(const char *word) {
    return !strcmp(word, "?") || !strcmp(word, "clear") || !strcmp(word, "clearall") ||
           !strncmp(word, kSwitches, strlen(kSwitches));
}

}  // namespace

std::string parse_switches(const std::string &pairs, uint16_t links[M2200_LINK_SLOTS]) {
    for (int i = 0; i < M2200_LINK_SLOTS; ++i) links[i] = 0;
    int slot = 0;
    size_t begin = 0;
    // The <= also reads the piece after the last ';', or the whole text when there is none. An
    // empty text gives one empty piece, so all links stay 0.
    while (begin <= pairs.size()) {
        size_t end = pairs.find(';', begin);
        if (end == std::string::npos) end = pairs.size();
        std::string pair = pairs.substr(begin, end - begin);
        begin = end + 1;
        if (pair.empty()) continue;

        // letter, number, ':', pin, and nothing else
        size_t pos = 1;
        unsigned number, pin;
        char letter = ascii_upper(pair[0]);
        // pair[0] exists because empty pieces were skipped. The ++pos steps over the ':' before
        // the pin is read, so "P12:" fails for want of pin digits.
        if (letter < 'P' || letter > 'Z' || !read_number(pair, pos, number) || pos >= pair.size() ||
            pair[pos] != ':' || !read_number(pair, ++pos, pin) || pos != pair.size())
            return kSyntaxError;
        // Example: "Q5" gives 5 + 1 * 1000 = 1005, and "Z999" gives 999 + 10 * 1000 = 10999. A
        // number of 0 gives serial 0, an empty slot, whatever the letter.
        unsigned serial = number ? number + unsigned(letter - 'P') * 1000 : 0;
        // "Z22768" gives 32768 and is refused. A seventh pair is a syntax error; both checks come
        // before the pin check, so neither case reports a wrong pin.
        if (serial > kMaxSerial || slot == M2200_LINK_SLOTS) return kSyntaxError;
        if (int(pin) != calc_pin(int(serial))) return kWrongPin;
        links[slot++] = uint16_t(serial);
    }
    return "";
}

ParseResult parse_command_line(int argc, const char *const *argv, CommandLine &out) {
    ParseResult result;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // Here '/' also begins absolute paths: it marks an option only
        // before one of the option words.
        bool option = arg[0] == '-' || (arg[0] == '/' && is_known_option(arg + 1));
        if (!option) {
            // A second file name is an error even when a help option follows it.
            if (!out.file.empty()) {
                result.usage = true;
                result.message = kMultipleFiles;
                return result;
            }
            out.file = arg;
            continue;
        }
        const char *word = arg + 1;
        // word skips only the first character, so "--help" arrives as "-help" and matches, while
        // "-help" arrives as "help" and is refused.
        if (is_help(word)) {
            result.usage = true;
            return result;
        } else if (!strcmp(word, "clear")) {
            out.clear = true;
        } else if (!strcmp(word, "clearall")) {
            out.clear = true;
            out.write = true;
            // Zeroing the slots here undoes any link list from an earlier -switches=.
            for (uint16_t &link : out.links) link = 0;
        } else if (!strncmp(word, kSwitches, strlen(kSwitches))) {
            // parse_switches zeroes all slots first, so each list replaces the one before it
            // rather than adding to it.
            std::string error = parse_switches(word + strlen(kSwitches), out.links);
            if (!error.empty()) {
                result.usage = true;
                result.message = error;
                return result;
            }
            out.write = true;
        } else {
            // A mistyped option must not pass for a run that did what was asked.
            result.usage = true;
            result.message = std::string("Unknown option '") + arg + "'.";
            return result;
        }
    }
    return result;
}
