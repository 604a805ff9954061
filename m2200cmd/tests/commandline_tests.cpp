// Reading m2200cmd's arguments and the pairs of -switches=.
#include <gtest/gtest.h>

#include <vector>

#include "commandline.h"

namespace {

// text carries its own serial, which need not match serial: pair("P12", 13) builds a pair whose
// pin is wrong.
std::string pair(const char *text, int serial) {
    return std::string(text) + ":" + std::to_string(calc_pin(serial));
}

TEST(ParseSwitches, AcceptedPairs) {
    const struct {
        std::string pairs;
        std::vector<uint16_t> links;
    } cases[] = {
        {"", {0, 0, 0, 0, 0, 0}},
        {";;", {0, 0, 0, 0, 0, 0}},
        {pair("P12", 12), {12, 0, 0, 0, 0, 0}},
        {pair("p12", 12), {12, 0, 0, 0, 0, 0}},
        {pair("Q5", 1005) + ";" + pair("z999", 10999), {1005, 10999, 0, 0, 0, 0}},
        {"P0:0;" + pair("P7", 7), {0, 7, 0, 0, 0, 0}},
        {"Z0:0;;" + pair("R00012", 2012), {0, 2012, 0, 0, 0, 0}},
        {pair("P32767", 32767), {32767, 0, 0, 0, 0, 0}},
        {"P0:0;P0:0;P0:0;P0:0;P0:0;" + pair("P1", 1), {0, 0, 0, 0, 0, 1}},
    };
    for (const auto &c : cases) {
        // Starting every slot at 9 shows that parse_switches zeroes the slots the pairs leave
        // unfilled.
        uint16_t links[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(parse_switches(c.pairs, links), "") << c.pairs;
        EXPECT_EQ(std::vector<uint16_t>(links, links + 6), c.links) << c.pairs;
    }
}

TEST(ParseSwitches, RefusedPairs) {
    const std::string syntax = "Syntax error in '-switches' option.";
    const std::string wrong_pin = "Incorrect pin code passed.";
    const struct {
        std::string pairs;
        std::string message;
    } cases[] = {
        {"P12", syntax},
        {"P12:", syntax},
        {"P:12", syntax},
        {"12:34", syntax},
        {"O12:0", syntax},
        {"\xE9" "12:0", syntax},
        {" P12:0", syntax},
        {"P 12:0", syntax},
        {"P+12:0", syntax},
        {"P12:-1", syntax},
        {"P12:0x", syntax},
        {"P12:0:0", syntax},
        {"P65536:0", syntax},
        {"P12:65536", syntax},
        {"P32768:0", syntax},        // does not fit 15 bits
        {"Z22768:0", syntax},        // 10000 + 22768 does not either
        {"P0:0;P0:0;P0:0;P0:0;P0:0;P0:0;P0:0", syntax},
        {"P12:0", wrong_pin},
        {"P0:1", wrong_pin},
        {pair("P12", 13), wrong_pin},
        {"P12:1;P12", wrong_pin},    // the first bad pair decides
        {"P12;P12:1", syntax},
    };
    for (const auto &c : cases) {
        // The slots are not set, because only the message is compared here.
        uint16_t links[6];
        EXPECT_EQ(parse_switches(c.pairs, links), c.message) << c.pairs;
    }
}

// The program name goes first because parse_command_line starts reading at argv[1].
ParseResult parse(std::vector<const char *> args, CommandLine &out) {
    args.insert(args.begin(), "m2200cmd");
    return parse_command_line(int(args.size()), args.data(), out);
}

TEST(ParseCommandLine, OptionsAndFileName) {
    CommandLine c;
    // "/tmp/x.zkv" is a file because "tmp/x.zkv" is no option word, while "/clearall" is one and
    // also sets write.
    ParseResult r = parse({"-clear", "/tmp/x.zkv", "/clearall"}, c);
    EXPECT_FALSE(r.usage);
    EXPECT_TRUE(c.clear);
    EXPECT_TRUE(c.write);
    EXPECT_EQ(c.file, "/tmp/x.zkv") << "an absolute path is a file name, not an option";
}

TEST(ParseCommandLine, LaterLinkListsReplaceEarlierOnes) {
    CommandLine c;
    // The temporary string lives until the end of this full expression, so its c_str pointer stays
    // valid while parse runs.
    parse({("-switches=" + pair("P12", 12)).c_str(), "-clearall"}, c);
    EXPECT_TRUE(c.clear);
    EXPECT_TRUE(c.write);
    // -clearall after -switches= wipes the list, so the slot that held 12 is 0 again.
    EXPECT_EQ(c.links[0], 0);

    CommandLine d;
    std::string first = "-switches=" + pair("P12", 12) + ";" + pair("P13", 13);
    std::string second = "/switches=" + pair("P14", 14);
    // The '/' form of -switches= is an option too, and its list replaces the first one whole.
    parse({first.c_str(), second.c_str()}, d);
    EXPECT_TRUE(d.write);
    EXPECT_FALSE(d.clear);
    EXPECT_EQ(d.links[0], 14);
    // The slot that held 13 is cleared, not kept from the first list.
    EXPECT_EQ(d.links[1], 0);
}

TEST(ParseCommandLine, StopsAtTheFirstError) {
    const struct {
        std::vector<const char *> args;
        std::string message;
    } cases[] = {
        {{"-?", "-switches=bad"}, ""},
        {{"/?"}, ""},
        {{"-clear", "x.zkv", "-?"}, ""},
        {{"-switches=bad", "-?"}, "Syntax error in '-switches' option."},
        {{"a.zkv", "b.zkv", "-?"}, "Multiple 'filename' parameters on the command line."},
        {{"-h", "-switches=bad"}, ""},
        {{"x.zkv", "--help"}, ""},
        // Option words are case-sensitive and whole; anything else is refused.
        {{"-CLEAR"}, "Unknown option '-CLEAR'."},
        {{"-clear", "--switches=P12:3671", "-?"}, "Unknown option '--switches=P12:3671'."},
        {{"-switches"}, "Unknown option '-switches'."},
        {{"-clearallx"}, "Unknown option '-clearallx'."},
        {{"-"}, "Unknown option '-'."},
        {{"-help"}, "Unknown option '-help'."},
        {{"--h"}, "Unknown option '--h'."},
    };
    // Every case must stop with the usage text; only a help request leaves the message empty.
    for (const auto &c : cases) {
        CommandLine out;
        ParseResult r = parse(c.args, out);
        EXPECT_TRUE(r.usage) << c.args[0];
        EXPECT_EQ(r.message, c.message) << c.args[0];
    }
}

TEST(ParseCommandLine, LongFileNamesAreKeptWhole) {
    // No length limit applies: a 1000-character argument is kept as the file name unchanged.
    std::string name(1000, 'n');
    CommandLine c;
    parse({name.c_str()}, c);
    EXPECT_EQ(c.file, name);
}

}  // namespace
