#include "simstate.h"

#include <stdio.h>
#include <stdlib.h>

#include <sstream>

namespace {

std::string trim_line_end(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// Strict decimal number in [0, max]; false for anything else.
bool parse_number(const std::string &text, unsigned long max, unsigned long &out) {
    if (text.empty() || text.size() > 10) return false;
    unsigned long v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + unsigned(ch - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

int hex_digit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

bool parse_hex_bytes(const std::string &text, std::vector<uint8_t> &out) {
    if (text.size() % 2) return false;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(uint8_t(hi << 4 | lo));
    }
    out.swap(bytes);
    return true;
}

std::vector<std::string> split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

}  // namespace

SimDongleState SimDongleState::Load(const std::string &path) {
    SimDongleState state;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return state;
    std::string content;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    fclose(f);

    // Lines that do not read keep the fresh dongle's value for their key.
    for (std::string line : split(content, '\n')) {
        line = trim_line_end(line);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        unsigned long v;
        if (key == "serial") {
            if (parse_number(value, 255, v) && v > 0) state.serial = uint8_t(v);
        } else if (key == "type") {
            if (parse_number(value, 15, v)) state.type = uint8_t(v);
        } else if (key == "firmware") {
            if (parse_number(value, 0xFFFF, v)) state.firmware = uint16_t(v);
        } else if (key == "links") {
            std::vector<std::string> parts = split(value, ',');
            for (size_t i = 0; i < parts.size() && i < 6; ++i)
                state.links[i] = parse_number(parts[i], 0x7FFF, v) ? uint16_t(v) : 0;
        } else if (key == "script") {
            std::vector<uint8_t> bytes;
            if (parse_hex_bytes(value, bytes) && bytes.size() % 8 == 0) state.script = bytes;
        } else if (key == "active") {
            if (parse_number(value, 1, v)) state.active = v == 1;
        } else if (key == "flags") {
            std::vector<uint8_t> bytes;
            if (parse_hex_bytes(value, bytes) && bytes.size() == 2)
                state.flags = uint16_t(bytes[0] << 8 | bytes[1]);
        } else if (key.size() == 5 && key.compare(0, 4, "slot") == 0 && key[4] >= '1' &&
                   key[4] <= '6') {
            std::vector<uint16_t> words;
            for (const std::string &word : split(value, ' ')) {
                std::vector<uint8_t> bytes;
                if (parse_hex_bytes(word, bytes) && bytes.size() == 2)
                    words.push_back(uint16_t(bytes[0] << 8 | bytes[1]));
            }
            state.actions[key[4] - '1'] = words;
        }
    }
    if (state.script.empty()) state.active = false;
    return state;
}

bool SimDongleState::Save(const std::string &path) const {
    std::string text;
    char line[64];
    auto add = [&text](const std::string &l) { text += l + "\r\n"; };
    add("serial=" + std::to_string(serial));
    if (type != 3) add("type=" + std::to_string(type));
    add("firmware=" + std::to_string(firmware));
    std::string list;
    for (int i = 0; i < 6; ++i) list += (i ? "," : "") + std::to_string(links[i]);
    add("links=" + list);
    std::string hex;
    for (uint8_t b : script) {
        snprintf(line, sizeof line, "%02X", b);
        hex += line;
    }
    add("script=" + hex);
    add(std::string("active=") + (active ? "1" : "0"));
    snprintf(line, sizeof line, "flags=%04X", flags);
    add(line);
    for (int i = 0; i < 6; ++i) {
        if (actions[i].empty()) continue;
        std::string words;
        for (uint16_t w : actions[i]) {
            snprintf(line, sizeof line, "%s%04X", words.empty() ? "" : " ", w);
            words += line;
        }
        add("slot" + std::to_string(i + 1) + "=" + words);
    }

    // Written aside and renamed, so a reader never sees half a state.
    std::string temporary = path + ".tmp";
    FILE *f = fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        remove(temporary.c_str());
        return false;
    }
    return true;
}
