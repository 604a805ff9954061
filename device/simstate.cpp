#include "simstate.h"

#include "FileSafety.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <random>

namespace {

const size_t kMaxScriptBlocks = 0xFFFF;  // the block count travels in 16 bits
const size_t kMaxActions = 60;           // the longest configuration list
const uint16_t kMaxLinkSerial = 0x7FFF;  // bit 15 of a bind request is a flag

const char kHexDigits[] = "0123456789ABCDEF";

// Strict decimal number in [min, max]; false for anything else.
bool parse_number(const std::string &text, unsigned long min, unsigned long max,
                  unsigned long &out) {
    if (text.empty() || text.size() > 10) return false;
    unsigned long v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + unsigned(ch - '0');
    }
    if (v < min || v > max) return false;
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
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        int hi = hex_digit(text[2 * i]), lo = hex_digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = uint8_t(hi << 4 | lo);
    }
    out.swap(bytes);
    return true;
}

// Exactly four hex digits.
bool parse_word(const std::string &text, uint16_t &out) {
    std::vector<uint8_t> bytes;
    if (text.size() != 4 || !parse_hex_bytes(text, bytes)) return false;
    out = uint16_t(bytes[0] << 8 | bytes[1]);
    return true;
}

std::vector<std::string> split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? end : end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

// Text is well-formed UTF-8 without control characters other than tab and
// line ends; our own files are plain ASCII, comments may be any text.
bool is_text(const std::string &content) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(content.data());
    size_t n = content.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = s[i];
        if (b < 0x80) {
            if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) return false;
            ++i;
            continue;
        }
        size_t length;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + length > n) return false;
        for (size_t k = 1; k < length; ++k) {
            unsigned char c = s[i + k];
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

bool is_blank(const std::string &line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

bool is_comment(const std::string &line) {
    size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && (line[first] == '#' || line[first] == ';');
}

// Reads one key=value line into the state; the empty string when it reads,
// else what is wrong with it.
std::string parse_entry(const std::string &key, const std::string &value, SimDongleState &state) {
    unsigned long v;
    if (key == "serial") {
        if (!parse_number(value, 1, 255, v)) return "serial must be a number from 1 to 255";
        state.serial = uint8_t(v);
    } else if (key == "type") {
        if (!parse_number(value, 0, 15, v)) return "type must be a number from 0 to 15";
        state.type = uint8_t(v);
    } else if (key == "firmware") {
        if (!parse_number(value, 0, 0xFFFF, v)) return "firmware must be a number from 0 to 65535";
        state.firmware = uint16_t(v);
    } else if (key == "links") {
        std::vector<std::string> parts = split(value, ',');
        const char *wrong = "links must be six button serials from 0 to 32767, comma-separated";
        if (parts.size() != 6) return wrong;
        for (size_t i = 0; i < 6; ++i) {
            if (!parse_number(parts[i], 0, kMaxLinkSerial, v)) return wrong;
            state.links[i] = uint16_t(v);
        }
    } else if (key == "script") {
        std::vector<uint8_t> bytes;
        if (!parse_hex_bytes(value, bytes) || bytes.size() % 8 != 0 ||
            bytes.size() / 8 > kMaxScriptBlocks)
            return "script must be hex digits in whole 8-byte blocks, at most 65535 blocks";
        state.script.swap(bytes);
    } else if (key == "active") {
        if (!parse_number(value, 0, 1, v)) return "active must be 0 or 1";
        state.active = v == 1;
    } else if (key == "flags") {
        if (!parse_word(value, state.flags)) return "flags must be four hex digits";
    } else if (key.size() == 5 && key.compare(0, 4, "slot") == 0 && key[4] >= '1' &&
               key[4] <= '6') {
        std::vector<uint16_t> words;
        if (!value.empty()) {
            for (const std::string &word : split(value, ' ')) {
                uint16_t w;
                if (!parse_word(word, w) || words.size() == kMaxActions)
                    return key + " must be up to 60 words of four hex digits, blank-separated";
                words.push_back(w);
            }
        }
        state.actions[key[4] - '1'].swap(words);
    } else {
        return "unknown key '" + key + "'";
    }
    return "";
}

std::string system_error(const char *what, int code = errno) {
    return std::string(what) + ": " + strerror(code);
}

// Reads the whole file from its start, wherever its offset stands; false
// with errno set when it cannot be read.
bool read_all(int fd, std::string &content) {
    char buffer[65536];
    for (off_t at = 0;;) {
        ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        content.append(buffer, size_t(n));
        at += n;
    }
}

// A state file that exists must be a plain file that may be written.
bool may_replace(const std::string &path, std::string &error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = system_error("cannot look at the file");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "it is not a plain file";
        return false;
    }
    // The read-only mark is honoured even where the user could write anyway.
    if (filesafety::IsReadOnly(path)) {
        error = "the file is read-only";
        return false;
    }
    return true;
}

// A name for the new state beside `file` that nobody can guess in advance.
std::string aside_name(const std::string &file) {
    static std::mt19937_64 generator{std::random_device{}() ^ uint64_t(getpid()) << 32};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = file + ".";
    for (int i = 0; i < 8; ++i) name += kLetters[generator() % (sizeof kLetters - 1)];
    return name + ".tmp";
}

void lock(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool same_file(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Replaces `file` (links already followed) by `text`, keeping its
// permissions. With `held` the new file is locked before it takes the old
// one's place, and `held` becomes its descriptor, so that no other program
// can take the state in between.
bool replace_file(const std::string &file, const std::string &text, int *held, std::string &error) {
    if (!may_replace(file, error)) return false;
    filesafety::ReplacingWriter out;
    filesafety::ReplacingWriter::Options options;
    options.temporary = aside_name(filesafety::NameOf(file));
    if (!out.Open(file, options)) {
        error = system_error("cannot create a file in its folder", out.Error());
        return false;
    }
    if (!out.Write(text.data(), text.size())) {
        error = system_error("cannot write", out.Error());
        return false;
    }
    // The lock stays with the new file once the writer has let it go.
    int lock_fd = -1;
    if (held) {
        lock_fd = dup(out.Temporary());
        if (lock_fd < 0) {
            error = system_error("cannot write");
            return false;
        }
        lock(lock_fd);
    }
    if (!out.Commit()) {
        error = system_error("cannot replace the file", out.Error());
        if (lock_fd >= 0) close(lock_fd);
        return false;
    }
    if (held) {
        if (*held >= 0) close(*held);
        *held = lock_fd;
    }
    return true;
}

bool can_replace(const std::string &file, std::string &error) {
    if (!may_replace(file, error)) return false;
    if (access(filesafety::FolderOf(file).c_str(), W_OK | X_OK) != 0) {
        error = system_error("cannot create a file in its folder");
        return false;
    }
    return true;
}

}  // namespace

bool SimDongleState::operator==(const SimDongleState &o) const {
    for (int i = 0; i < 6; ++i)
        if (links[i] != o.links[i] || actions[i] != o.actions[i]) return false;
    return serial == o.serial && type == o.type && firmware == o.firmware &&
           script == o.script && active == o.active && flags == o.flags;
}

std::string SimDongleState::Text() const {
    std::string text;
    text.reserve(160 + 2 * script.size() + 6 * 5 * kMaxActions);
    auto add_word = [&text](uint16_t w) {
        for (int shift = 12; shift >= 0; shift -= 4) text += kHexDigits[(w >> shift) & 0xF];
    };
    text += "serial=" + std::to_string(serial) + "\n";
    if (type != 3) text += "type=" + std::to_string(type) + "\n";
    text += "firmware=" + std::to_string(firmware) + "\n";
    text += "links=";
    for (int i = 0; i < 6; ++i) text += (i ? "," : "") + std::to_string(links[i]);
    text += "\nscript=";
    // The script can be half a megabyte of hex: written in one pass.
    size_t at = text.size();
    text.resize(at + 2 * script.size());
    for (uint8_t b : script) {
        text[at++] = kHexDigits[b >> 4];
        text[at++] = kHexDigits[b & 0xF];
    }
    text += std::string("\nactive=") + (active ? "1" : "0") + "\nflags=";
    add_word(flags);
    text += "\n";
    for (int i = 0; i < 6; ++i) {
        if (actions[i].empty()) continue;
        text += "slot" + std::to_string(i + 1) + "=";
        for (size_t k = 0; k < actions[i].size(); ++k) {
            if (k) text += ' ';
            add_word(actions[i][k]);
        }
        text += "\n";
    }
    return text;
}

bool ParseSimState(const std::string &content, SimDongleState &state, std::string &error) {
    SimDongleState parsed;
    if (!is_text(content)) {
        error = "it holds bytes that are not text";
        return false;
    }
    std::vector<std::string> lines = split(content, '\n');
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string &line = lines[n];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (is_blank(line) || is_comment(line)) continue;
        std::string where = "line " + std::to_string(n + 1);
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = where + " is not a key=value line";
            return false;
        }
        std::string wrong = parse_entry(line.substr(0, eq), line.substr(eq + 1), parsed);
        if (!wrong.empty()) {
            error = where + ": " + wrong;
            return false;
        }
    }
    if (parsed.script.empty()) parsed.active = false;
    state = parsed;
    return true;
}

bool LoadSimState(const std::string &path, SimDongleState &state, std::string &error) {
    // Only a plain file can hold a state; anything else is never replaced,
    // nor waited on.
    std::string content;
    int code = 0;
    filesafety::Kind kind = filesafety::Kind::Missing;
    if (!filesafety::ReadRegular(path, content, code, &kind)) {
        if (kind == filesafety::Kind::Folder || kind == filesafety::Kind::Other) {
            error = "it is not a plain file";
            return false;
        }
        if (code == ENOENT) {
            state = SimDongleState();  // a fresh dongle, stored at its first change
            return true;
        }
        error = system_error("cannot read it", code);
        return false;
    }
    return ParseSimState(content, state, error);
}

bool StoreSimState(const std::string &path, const std::string &text, std::string &error) {
    return replace_file(filesafety::ResolveLinks(path), text, nullptr, error);
}

std::shared_ptr<SimStateFile> SimStateFile::Hold(const std::string &path) {
    static std::map<std::string, std::weak_ptr<SimStateFile>> held;
    std::weak_ptr<SimStateFile> &slot = held[path];
    std::shared_ptr<SimStateFile> file = slot.lock();
    if (!file) {
        file.reset(new SimStateFile(path));
        slot = file;
    }
    return file;
}

// The lock sits on the file itself. A file replaced while this program
// waited for it is no longer the state, so the wait starts again on the
// file the path names now. A missing file is made, empty (a fresh dongle),
// so that there is something to lock.
SimStateFile::SimStateFile(const std::string &path) : path_(path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        file_ = filesafety::ResolveLinks(path_);
        bool created = false;
        // Only a regular file is held: anything else is never opened.
        int error = 0;
        filesafety::Kind kind = filesafety::Kind::Missing;
        int fd = filesafety::OpenRegular(file_, error, &kind, filesafety::Access::Read, false);
        if (fd < 0 && kind == filesafety::Kind::Missing && error == ENOENT) {
            fd = open(file_.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST) continue;
            created = fd >= 0;
        }
        if (fd < 0) {
            if (kind == filesafety::Kind::Link) continue;  // became a link after it was followed
            return;  // nothing to hold: loading or storing says why
        }
        lock(fd);
        struct stat held, now;
        if (fstat(fd, &held) == 0 && stat(file_.c_str(), &now) == 0 && same_file(held, now)) {
            fd_ = fd;
            created_ = created;
            return;
        }
        close(fd);
    }
}

SimStateFile::~SimStateFile() {
    if (fd_ < 0) return;
    struct stat held, now;
    if (created_ && fstat(fd_, &held) == 0 && held.st_size == 0 && stat(file_.c_str(), &now) == 0 &&
        same_file(held, now))
        unlink(file_.c_str());  // nothing was stored: the state stays missing
    close(fd_);
}

bool SimStateFile::Load(SimDongleState &state, std::string &error) const {
    if (fd_ < 0) return LoadSimState(path_, state, error);
    std::string content;
    if (!read_all(fd_, content)) {
        error = system_error("cannot read it");
        return false;
    }
    return ParseSimState(content, state, error);
}

bool SimStateFile::Store(const std::string &text, std::string &error) {
    if (!replace_file(file_, text, &fd_, error)) return false;
    created_ = false;
    return true;
}

bool SimStateFile::CanStore(std::string &error) const { return can_replace(file_, error); }
