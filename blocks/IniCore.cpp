#include "IniCore.h"

#include "FileSafety.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsBlank(unsigned char c)
{
    return c >= 1 && c <= 32;
}

bool IsContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the longest prefix of `text` of at most `limit` bytes that does
// not end inside a UTF-8 character.
size_t CutAtCharBoundary(const char* text, size_t length, size_t limit)
{
    if (length <= limit)
        return length;
    size_t n = limit;
    while (n > 0 && IsContinuationByte(static_cast<unsigned char>(text[n])))
        --n;
    return n;
}

// The length of a full read of INI_LINE_MAX bytes that ends inside a
// character which goes on in the next byte: cut before that character, so
// that the next read starts with it. Unchanged when the character is
// whole, or when it started so far back that it cannot be whole anyway.
size_t CutBeforeSplitCharacter(const char* buf, size_t n)
{
    size_t keep = n;
    while (keep > 0 && IsContinuationByte(static_cast<unsigned char>(buf[keep - 1])))
        --keep;
    // keep - 1 is the lead byte of the split character.
    const unsigned char lead = keep > 1 ? static_cast<unsigned char>(buf[keep - 1]) : 0;
    const size_t whole = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return keep > 1 && n - (keep - 1) < whole ? keep - 1 : n;
}

// Reads one line of at most INI_LINE_MAX bytes into `buf` (which holds
// INI_LINE_MAX + 1), line end included. A line cut by the size limit is cut
// before a UTF-8 character that would not fit whole; the rest is read as
// the next line. Returns the byte count, 0 at the end of the file.
size_t ReadLine(FILE* file, char* buf)
{
    size_t n = 0;
    int c = 0;
    while (n < INI_LINE_MAX && (c = getc(file)) != EOF) {
        buf[n++] = char(c);
        if (c == '\n')
            break;
    }
    buf[n] = '\0';
    if (n == INI_LINE_MAX && buf[n - 1] != '\n') {
        // Peek whether the line goes on; if so, do not split a character.
        const int peek = getc(file);
        if (peek != EOF) {
            ungetc(peek, file);
            if (IsContinuationByte(static_cast<unsigned char>(peek))) {
                const size_t cut = CutBeforeSplitCharacter(buf, n);
                if (cut < n && fseek(file, -long(n - cut), SEEK_CUR) == 0) {
                    n = cut;
                    buf[n] = '\0';
                }
            }
        }
    }
    return n;
}

// ReadLine over bytes in memory: the length of the line that starts at
// `text`, with `left` bytes from there to the end.
size_t LineLength(const char* text, size_t left)
{
    const size_t span = left < INI_LINE_MAX ? left : size_t(INI_LINE_MAX);
    const void* end = memchr(text, '\n', span);
    if (end)
        return size_t(static_cast<const char*>(end) - text) + 1;
    if (span == INI_LINE_MAX && left > span && IsContinuationByte(static_cast<unsigned char>(text[span])))
        return CutBeforeSplitCharacter(text, span);
    return span;
}

bool NamesEqual(const char* a, size_t alen, const char* b)
{
    const size_t blen = strlen(b);
    if (alen != blen)
        return false;
    for (size_t i = 0; i < alen; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z')
            y = y - 'A' + 'a';
        if (x != y)
            return false;
    }
    return true;
}

// What one line is.
struct LineInfo {
    bool sectionStart = false; // first non-blank byte is '['
    bool header = false;       // ... and a ']' follows
    const char* name = nullptr;
    size_t nameLength = 0;
    bool keyLine = false;
    const char* key = nullptr;
    size_t keyLength = 0;
    const char* value = nullptr; // raw value, leading blanks skipped
    size_t valueLength = 0;
};

LineInfo Analyze(const char* line, size_t n)
{
    LineInfo info;
    size_t p = 0;
    while (p < n && IsBlank(static_cast<unsigned char>(line[p])))
        ++p;
    if (p >= n)
        return info;
    if (line[p] == '[') {
        info.sectionStart = true;
        size_t close = n;
        for (size_t i = n; i > p + 1; --i) {
            if (line[i - 1] == ']') {
                close = i - 1;
                break;
            }
        }
        if (close < n) {
            info.header = true;
            size_t b = p + 1, e = close;
            while (b < e && IsBlank(static_cast<unsigned char>(line[b])))
                ++b;
            while (e > b && IsBlank(static_cast<unsigned char>(line[e - 1])))
                --e;
            info.name = line + b;
            info.nameLength = e - b;
        }
        return info;
    }
    if (line[p] == ';' || line[p] == '#')
        return info;
    const void* eq = memchr(line, '=', n);
    const void* colon = eq ? nullptr : memchr(line, ':', n);
    const char* sep = static_cast<const char*>(eq ? eq : colon);
    if (!sep)
        return info;
    info.keyLine = true;
    size_t e = size_t(sep - line);
    while (e > p && IsBlank(static_cast<unsigned char>(line[e - 1])))
        --e;
    info.key = line + p;
    info.keyLength = e > p ? e - p : 0;
    size_t v = size_t(sep - line) + 1;
    while (v < n && IsBlank(static_cast<unsigned char>(line[v])))
        ++v;
    info.value = line + v;
    info.valueLength = n - v;
    return info;
}

std::string CleanValue(const char* raw, size_t length)
{
    size_t start = 0;
    while (start < length && IsBlank(static_cast<unsigned char>(raw[start])))
        ++start;
    size_t end = length;
    bool quoted = false;
    for (size_t i = start; i < length; ++i) {
        const char c = raw[i];
        if (c == '\\' && i + 1 < length && raw[i + 1] == '"') {
            ++i;
        } else if (c == '"') {
            if (i + 1 < length && raw[i + 1] == '"')
                ++i;
            else
                quoted = !quoted;
        } else if ((c == ';' || c == '#') && !quoted) {
            end = i;
            break;
        }
    }
    while (end > start && IsBlank(static_cast<unsigned char>(raw[end - 1])))
        --end;
    std::string value(raw + start, end - start);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string inner;
        for (size_t i = 1; i + 1 < value.size(); ++i) {
            if ((value[i] == '\\' || value[i] == '"') && i + 2 < value.size() && value[i + 1] == '"')
                ++i;
            inner += value[i];
        }
        value = inner;
    }
    return value;
}

void CopyCut(const char* text, size_t length, char* buffer, size_t size)
{
    if (size == 0)
        return;
    const size_t n = CutAtCharBoundary(text, length, size - 1);
    memcpy(buffer, text, n);
    buffer[n] = '\0';
}

bool NeedsQuotes(const char* value)
{
    const size_t n = strlen(value);
    if (strpbrk(value, "\";#"))
        return true;
    // Leading and trailing blanks would be trimmed away on reading.
    return n > 0 && (IsBlank(static_cast<unsigned char>(value[n - 1])) || IsBlank(static_cast<unsigned char>(value[0])));
}

bool HasLineBreak(const char* text)
{
    return text && strpbrk(text, "\r\n");
}

// Writes bytes and remembers whether the output so far ends with CR LF.
struct Output {
    filesafety::ReplacingWriter* file = nullptr;
    bool ok = true;
    size_t written = 0;
    char last[2] = {0, 0};

    void Write(const char* data, size_t n)
    {
        if (n == 0)
            return;
        if (ok && !file->Write(data, n))
            ok = false;
        if (n >= 2) {
            last[0] = data[n - 2];
            last[1] = data[n - 1];
        } else {
            last[0] = last[1];
            last[1] = data[0];
        }
        written += n;
    }
    void Write(const std::string& s) { Write(s.data(), s.size()); }
    bool EndsWithCrLf() const { return written >= 2 && last[0] == '\r' && last[1] == '\n'; }
};

std::string HeaderLine(const char* section)
{
    return std::string("[") + section + "]\r\n";
}

// The INI file's own temporary name: its name with the last character
// replaced by '~' (never the file itself).
filesafety::ReplacingWriter::Options TemporaryName(const std::string& filename)
{
    std::string name = filesafety::NameOf(filename);
    if (!name.empty() && name.back() != '~')
        name.back() = '~';
    else
        name += '~';
    filesafety::ReplacingWriter::Options options;
    options.temporary = name;
    return options;
}

// Copies `in` to `out`, applying the change.
void Rewrite(FILE* in, Output& out, const char* section, const char* key, const char* value)
{
    const bool unnamed = !section || !*section;
    const bool deleteSection = key == nullptr;
    const bool adding = key && value;
    enum { Before, Inside, After } state = unnamed ? Inside : Before;
    char newline[INI_LINE_MAX + 1];
    const size_t newlength = adding ? IniFormatEntry(key, value, newline) : 0;
    bool added = false;

    char line[INI_LINE_MAX + 1];
    size_t n;
    // A line longer than one read comes in several pieces; when a line is
    // replaced or dropped, the pieces after its first go with it, or its
    // tail would stay behind as a line of its own.
    bool droppingTail = false;
    while ((n = ReadLine(in, line)) > 0) {
        const bool whole = line[n - 1] == '\n';
        if (droppingTail) {
            droppingTail = !whole;
            continue;
        }
        const LineInfo info = Analyze(line, n);
        if (state == Before) {
            if (info.header && NamesEqual(info.name, info.nameLength, section)) {
                state = Inside;
                if (deleteSection)
                    continue;
            }
            out.Write(line, n);
            continue;
        }
        if (state == Inside) {
            if (info.sectionStart) {
                if (adding && !added) {
                    out.Write(newline, newlength);
                    added = true;
                }
                state = After;
            } else if (deleteSection) {
                droppingTail = !whole;
                continue;
            } else if (info.keyLine && NamesEqual(info.key, info.keyLength, key)) {
                if (adding) {
                    out.Write(newline, newlength);
                    added = true;
                }
                state = After;
                droppingTail = !whole;
                continue;
            }
        }
        out.Write(line, n);
    }
    if (!adding || added || state == After)
        return;
    if (!out.EndsWithCrLf())
        out.Write("\r\n", 2);
    if (state == Before)
        out.Write(HeaderLine(section));
    out.Write(newline, newlength);
}

} // namespace

void IniCleanValue(const char* raw, char* buffer, size_t size)
{
    const std::string value = CleanValue(raw, strlen(raw));
    CopyCut(value.data(), value.size(), buffer, size);
}

size_t IniFormatEntry(const char* key, const char* value, char* line)
{
    // key '=' value fills at most INI_LINE_MAX - 2 bytes, leaving room for CR LF.
    const size_t limit = INI_LINE_MAX - 2;
    size_t n = CutAtCharBoundary(key, strlen(key), limit - 1);
    memcpy(line, key, n);
    line[n++] = '=';
    const size_t vlen = strlen(value);
    if (!NeedsQuotes(value)) {
        const size_t take = CutAtCharBoundary(value, vlen, limit - n);
        memcpy(line + n, value, take);
        n += take;
    } else if (limit - n >= 2) {
        const size_t room = limit - n - 2; // between the two quotes
        line[n++] = '"';
        size_t used = 0;
        for (size_t i = 0; i < vlen;) {
            // One unit: an escaped quote, or one whole UTF-8 character.
            size_t unit = 1;
            if (value[i] != '"')
                while (i + unit < vlen && IsContinuationByte(static_cast<unsigned char>(value[i + unit])))
                    ++unit;
            const size_t cost = value[i] == '"' ? 2 : unit;
            if (used + cost > room)
                break;
            if (value[i] == '"')
                line[n++] = '\\';
            memcpy(line + n, value + i, unit);
            n += unit;
            used += cost;
            i += unit;
        }
        line[n++] = '"';
    }
    line[n++] = '\r';
    line[n++] = '\n';
    line[n] = '\0';
    return n;
}

namespace {

// The look-up of IniFindEntry over lines from `next`, which gives the next
// line's analysis and file position, or false at the end.
template <class NextLine>
int FindInLines(NextLine&& next, const char* section, const char* key, int index, char* buffer,
                size_t size, long* linepos)
{
    bool inside = !section || !*section;
    int count = 0;
    LineInfo info;
    long position = 0;
    while (next(info, position)) {
        if (!inside) {
            inside = info.header && NamesEqual(info.name, info.nameLength, section);
            continue;
        }
        if (info.sectionStart)
            return 0;
        if (!info.keyLine)
            continue;
        if (key) {
            if (!NamesEqual(info.key, info.keyLength, key))
                continue;
            const std::string value = CleanValue(info.value, info.valueLength);
            CopyCut(value.data(), value.size(), buffer, size);
        } else {
            if (count++ != index)
                continue;
            CopyCut(info.key, info.keyLength, buffer, size);
        }
        if (linepos)
            *linepos = position;
        return 1;
    }
    return 0;
}

} // namespace

int IniFindEntry(FILE* file, const char* section, const char* key, int index, char* buffer,
                 size_t size, long* linepos)
{
    char line[INI_LINE_MAX + 1];
    auto next = [&](LineInfo& info, long& position) {
        position = ftell(file);
        const size_t n = ReadLine(file, line);
        if (n == 0)
            return false;
        info = Analyze(line, n);
        return true;
    };
    return FindInLines(next, section, key, index, buffer, size, linepos);
}

struct IniLines::Data {
    std::string text;
    std::vector<LineInfo> lines; // pointing into text
    // The numbers of the section header lines: a look-up starts at its
    // section's first header instead of reading every line before it.
    std::vector<size_t> headers;
};

bool IniLines::Read(FILE* file)
{
    auto data = std::make_shared<Data>();
    // The whole rest of the file at once, then taken apart into the lines
    // ReadLine would give.
    char chunk[16384];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        data->text.append(chunk, got);
    if (ferror(file))
        return false;
    const char* const text = data->text.data();
    const size_t size = data->text.size();
    for (size_t start = 0; start < size;) {
        const size_t length = LineLength(text + start, size - start);
        const LineInfo info = Analyze(text + start, length);
        if (info.header)
            data->headers.push_back(data->lines.size());
        data->lines.push_back(info);
        start += length;
    }
    data_ = std::move(data);
    return true;
}

int IniLines::Find(const char* section, const char* key, int index, char* buffer, size_t size) const
{
    if (!data_)
        return 0;
    size_t next = 0;
    if (section && *section) {
        const auto first = std::find_if(data_->headers.begin(), data_->headers.end(), [&](size_t line) {
            const LineInfo& info = data_->lines[line];
            return NamesEqual(info.name, info.nameLength, section);
        });
        if (first == data_->headers.end())
            return 0;
        next = *first;
    }
    auto nextLine = [&](LineInfo& info, long& position) {
        if (next >= data_->lines.size())
            return false;
        position = 0; // not asked for
        info = data_->lines[next++];
        return true;
    };
    return FindInLines(nextLine, section, key, index, buffer, size, nullptr);
}

size_t IniLines::Size() const
{
    return data_ ? data_->text.size() : 0;
}

int IniPutEntry(const char* section, const char* key, const char* value, const char* path)
{
    // A line break inside any part would split the entry into other lines.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return 0;
    const std::string target = filesafety::ResolveLinks(path);
    // Both a new file and a rewritten one are written under a temporary
    // name and take the file's name only once complete.
    filesafety::ReplacingWriter replacement;
    Output out;
    out.file = &replacement;
    // Only a regular file is read or written: a FIFO, a device or a folder
    // at the name is neither waited on nor replaced.
    int error = 0;
    filesafety::Kind kind = filesafety::Kind::Missing;
    FILE* in = filesafety::OpenRegularStream(target, error, &kind);
    if (!in) {
        if (error != ENOENT || kind != filesafety::Kind::Missing)
            return 0;
        if (!key || !value)
            return 1;
        if (!replacement.Open(target, TemporaryName(target)))
            return 0;
        if (section && *section)
            out.Write(HeaderLine(section));
        char line[INI_LINE_MAX + 1];
        out.Write(line, IniFormatEntry(key, value, line));
        return out.ok && replacement.Commit();
    }

    if (key) {
        char current[INI_LINE_MAX + 1];
        long position = 0;
        const int found = IniFindEntry(in, section, key, 0, current, sizeof current, &position);
        if (!value && !found) {
            fclose(in);
            return 1;
        }
        if (value && found) {
            if (strcmp(current, value) == 0) {
                fclose(in);
                return 1;
            }
            if (filesafety::IsReadOnly(target)) {
                fclose(in);
                return 0;
            }
            char line[INI_LINE_MAX + 1];
            const size_t length = IniFormatEntry(key, value, line);
            // Only a whole line is overwritten: the first piece of a longer
            // line goes through the rewrite, which drops the rest of it.
            char old[INI_LINE_MAX + 1];
            const bool sameLength = fseek(in, position, SEEK_SET) == 0 && ReadLine(in, old) == length
                && (old[length - 1] == '\n' || getc(in) == EOF);
            if (sameLength) {
                fclose(in);
                FILE* io = filesafety::OpenRegularStream(target, error, nullptr, filesafety::Access::ReadWrite);
                if (!io)
                    return 0;
                // Reported written only once it is on the disk.
                const bool ok = fseek(io, position, SEEK_SET) == 0 && fwrite(line, 1, length, io) == length
                    && filesafety::FlushToDisk(io, error);
                return (fclose(io) == 0) && ok;
            }
        }
        rewind(in);
    }
    if (filesafety::IsReadOnly(target) || !replacement.Open(target, TemporaryName(target))) {
        fclose(in);
        return 0;
    }
    Rewrite(in, out, section, key, value);
    const bool readOk = !ferror(in);
    fclose(in);
    // The original stays untouched until the complete new text replaces it
    // in one step, with the original's access rights.
    return out.ok && readOk && replacement.Commit();
}
