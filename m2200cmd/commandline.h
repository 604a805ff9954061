// Reading m2200cmd's arguments: options, the link pairs of -switches= and
// the compiled-script file name.
#ifndef M2200CMD_COMMANDLINE_H
#define M2200CMD_COMMANDLINE_H

#include <stdint.h>

#include <string>

#include "m2200device.h"

struct CommandLine {
    bool clear = false;   // delete the user script
    bool write = false;   // write the link list
    uint16_t links[M2200_LINK_SLOTS] = {0};
    std::string file;     // compiled script to upload, as typed; empty = none
};

struct ParseResult {
    bool usage = false;   // stop with the usage text
    std::string message;  // error line before the usage text, may be empty
};

ParseResult parse_command_line(int argc, const char *const *argv, CommandLine &out);

// One "-switches=" value into a link list; empty message on success.
std::string parse_switches(const std::string &pairs, uint16_t links[M2200_LINK_SLOTS]);

#endif
