/*
 * Parses the help source line by line into a QgcDocument and collects every error with its line
 * number instead of stopping. A paragraph line opens a pending paragraph, which indented
 * continuation lines extend. Its text and format codes are built only when a blank line, the next
 * keyword line or the end of input closes it, and it is then appended to the last topic. Links and
 * image references are recorded as they appear and resolved in finish, so they may name topics and
 * images declared later. Variables must be declared before a {var} uses them.
 */
#include "qgc_parse.h"

#include <qgdoc.h>

#include <cstdlib>
#include <map>
#include <set>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are stripped; a carriage return or other whitespace stays in the string.
std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b]))
        ++b;
    while (e > b && is_blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Splits off the first blank-separated word.
std::string take_word(std::string* rest)
{
    // For example, "  12 96 a.png" gives "12" and leaves "96 a.png"; blank input gives an empty
    // word.
    std::string s = trim(*rest);
    size_t e = 0;
    while (e < s.size() && !is_blank(s[e]))
        ++e;
    *rest = trim(s.substr(e));
    return s.substr(0, e);
}

// Decimal or 0x hexadecimal, within [min, max].
bool parse_number(const std::string& s, long long min, long long max, long long* value)
{
    if (s.empty())
        return false;
    // A leading '-' is taken before any 0x prefix, so "-0x10" is -16, while "0x" alone stays base
    // 10 and fails on the x.
    size_t i = 0;
    bool negative = s[0] == '-';
    if (negative)
        i = 1;
    int base = 10;
    if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // At most 10 digits after sign and prefix keep v within long long before the range test; an
    // empty digit part, as in "-", fails.
    if (i >= s.size() || s.size() - i > 10)
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0'
              : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
              : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        // Any other byte, such as a blank, a '+' or a stray letter, rejects the whole string.
        if (d < 0)
            return false;
        v = v * base + d;
    }
    if (negative)
        v = -v;
    if (v < min || v > max)
        return false;
    *value = v;
    return true;
}

// Maps each paragraph keyword to its default type; "para" starts at 0 and must set its type with
// an attribute.
const std::map<std::string, uint8_t> paragraph_kinds = {
    {"text", QPAR_TEXT}, {"head", QPAR_HEADING}, {"item", QPAR_LISTITEM}, {"code", QPAR_CODE},
    {"row", QPAR_TABLE}, {"rule", QPAR_RULE}, {"para", 0},
};

// A link seen in some text, checked in finish once every topic and its headings are known; the
// line is kept for the message.
struct PendingLink {
    int line;
    int32_t topic;
    int anchor;
};

// An image reference seen in some text, checked in finish against all declared image ids.
struct PendingImage {
    int line;
    uint16_t id;
};

class Parser {
public:
    Parser(QgcDocument* doc, std::vector<std::string>* errors) : doc_(doc), errors_(errors) {}

    void line(int number, std::string text)
    {
        line_ = number;
        // A trailing carriage return is dropped, so CRLF sources parse like LF ones.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // A line with bad UTF-8 or a zero byte is reported and skipped whole, and any pending
        // paragraph stays open.
        if (!valid_text(text))
            return;
        if (trim(text).empty()) {
            finish_paragraph();
            return;
        }
        // Comments are recognised only in the first column; an indented '#' is continuation text.
        if (text[0] == '#')
            return;
        if (is_blank(text[0])) {
            if (!pending_)
                fail("a continuation line must follow a paragraph line");
            else if (pending_kind_ == "rule")
                fail("a rule has no text");
            else
                pending_text_ += " " + trim(text);
            return;
        }
        // A keyword line first closes the previous paragraph, so that paragraph lands in the
        // current topic before a topic line can add a new last topic.
        finish_paragraph();
        size_t e = 0;
        // The keyword stops at a blank or '[', so "para[type=3] x" yields "para" with "[type=3] x"
        // as the rest.
        while (e < text.size() && !is_blank(text[e]) && text[e] != '[')
            ++e;
        std::string keyword = text.substr(0, e);
        std::string rest = text.substr(e);
        if (keyword == "topic")
            topic(rest);
        else if (keyword == "variable")
            variable(rest);
        else if (keyword == "image")
            image(rest);
        else if (paragraph_kinds.count(keyword))
            start_paragraph(keyword, rest);
        else
            fail("unknown line kind \"" + keyword + "\"");
    }

    void finish()
    {
        finish_paragraph();
        // Heading paragraphs are counted per topic id; a link's anchor is tested against that
        // count.
        std::map<int32_t, int> headings;
        for (const QgcTopic& t : doc_->topics) {
            int n = 0;
            for (const QgcParagraph& p : t.paragraphs)
                n += p.type == QPAR_HEADING;
            headings[t.id] = n;
        }
        for (const PendingLink& l : links_) {
            // line_ is set to the reference's own line, so the message points where the link was
            // written.
            line_ = l.line;
            auto t = headings.find(l.topic);
            if (t == headings.end())
                fail("link to topic " + std::to_string(l.topic) + ", which the document lacks");
            else if (l.anchor > 0 && l.anchor >= t->second)
                fail("link to heading " + std::to_string(l.anchor) + " of topic " +
                     std::to_string(l.topic) + ", which has " + std::to_string(t->second) +
                     " headings");
        }
        std::set<uint16_t> ids;
        for (const QgcImage& im : doc_->images)
            ids.insert(im.id);
        for (const PendingImage& im : images_) {
            line_ = im.line;
            if (!ids.count(im.id))
                fail("image " + std::to_string(im.id) + " is not declared");
        }
    }

private:
    void fail(const std::string& message)
    {
        errors_->push_back("line " + std::to_string(line_) + ": " + message);
    }

    // The decoder gives each character's byte length and the walk steps by it. The first rejected
    // byte ends the check, and a zero byte gets its own message.
    bool valid_text(const std::string& text)
    {
        for (size_t i = 0; i < text.size();) {
            int length;
            bool valid;
            qgdoc_utf8_decode(text.c_str() + i, &length, &valid);
            if (!valid) {
                fail(text[i] ? "the text is not valid UTF-8" : "the text holds a zero byte");
                return false;
            }
            i += size_t(length);
        }
        return true;
    }

    void topic(std::string rest)
    {
        long long id;
        std::string word = take_word(&rest);
        if (!parse_number(word, INT32_MIN, INT32_MAX, &id)) {
            fail("topic needs a numeric id");
            return;
        }
        for (const QgcTopic& t : doc_->topics) {
            if (t.id == id) {
                fail("topic " + word + " is defined twice");
                return;
            }
        }
        QgcTopic t;
        t.id = int32_t(id);
        // Topic -1 without a title is titled "$contents"; any other untitled topic keeps an empty
        // title.
        t.title = rest.empty() && id == -1 ? "$contents" : rest;
        doc_->topics.push_back(t);
    }

    void variable(std::string rest)
    {
        std::string name = take_word(&rest);
        if (name.empty()) {
            fail("variable needs a name");
            return;
        }
        for (const QgcVariable& v : doc_->variables) {
            if (v.name == name) {
                fail("variable " + name + " is defined twice");
                return;
            }
        }
        // The value is the rest of the line, trimmed at both ends; it may be empty or hold spaces.
        // Its position in variables is the index that {var} codes store.
        doc_->variables.push_back({name, rest});
    }

    void image(std::string rest)
    {
        long long id, dpi;
        std::string id_word = take_word(&rest);
        std::string dpi_word = take_word(&rest);
        // The file is a single word, so it cannot contain blanks; whatever follows it on the line
        // becomes the name.
        std::string file = take_word(&rest);
        if (!parse_number(id_word, 0, 0xFFFF, &id) || !parse_number(dpi_word, 0, 0xFFFF, &dpi) ||
            file.empty()) {
            fail("image needs an id, a DPI and a file: image <id> <dpi> <file> [<name>]");
            return;
        }
        for (const QgcImage& im : doc_->images) {
            // Only the same id at the same DPI clashes, so one id may have several DPI variants.
            if (im.id == id && im.dpi == dpi) {
                fail("image " + id_word + " at " + dpi_word + " DPI is defined twice");
                return;
            }
        }
        QgcImage im;
        im.id = uint16_t(id);
        im.dpi = uint16_t(dpi);
        im.file = file;
        im.name = rest;
        doc_->images.push_back(im);
    }

    void start_paragraph(const std::string& kind, std::string rest)
    {
        // Paragraphs are appended to the last topic, so at least one topic must exist before any
        // paragraph.
        if (doc_->topics.empty()) {
            fail("a paragraph needs a topic line before it");
            return;
        }
        QgcParagraph p;
        p.type = paragraph_kinds.at(kind);
        bool typed = false;
        // The list must touch the keyword, since the keyword split stops at '['; the first ']'
        // ends it.
        if (!rest.empty() && rest[0] == '[') {
            size_t close = rest.find(']');
            if (close == std::string::npos) {
                fail("the attribute list lacks its closing ]");
                return;
            }
            std::string attrs = rest.substr(1, close - 1);
            rest = rest.substr(close + 1);
            // Attributes apply in order, and the first bad one drops the paragraph. A later value
            // for the same field overrides an earlier one.
            while (!trim(attrs).empty()) {
                std::string attr = take_word(&attrs);
                if (!attribute(kind, attr, &p, &typed))
                    return;
            }
        }
        if (kind == "para" && !typed) {
            fail("para needs its type: para[type=N]");
            return;
        }
        // Exactly one blank after the keyword or ']' is dropped; further leading blanks stay in
        // the text.
        if (!rest.empty()) {
            if (!is_blank(rest[0])) {
                fail("a space must separate the text from the line kind");
                return;
            }
            rest = rest.substr(1);
        }
        while (!rest.empty() && is_blank(rest.back()))
            rest.pop_back();
        if (kind == "rule" && !rest.empty()) {
            fail("a rule has no text");
            return;
        }
        // The paragraph stays pending: continuation lines join pending_text_ with one space, and
        // inline codes are parsed only when it is finished.
        pending_ = true;
        pending_line_ = line_;
        pending_kind_ = kind;
        pending_paragraph_ = p;
        pending_text_ = rest;
    }

    bool attribute(const std::string& kind, const std::string& attr, QgcParagraph* p, bool* typed)
    {
        // For example, "level=2" gives key "level" and value "2"; "half" has no '=', so has_value
        // is false.
        size_t eq = attr.find('=');
        std::string key = attr.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : attr.substr(eq + 1);
        bool has_value = eq != std::string::npos;
        long long n = 0;
        auto number = [&](long long max) {
            if (has_value && parse_number(value, 0, max, &n))
                return true;
            fail("attribute " + key + " needs a number from 0 to " + std::to_string(max));
            return false;
        };
        auto masks = [&](std::vector<uint32_t>* out) {
            // Naming any or none marks the paragraph conditional even if the list is empty;
            // repeating the attribute appends more masks.
            p->condition = true;
            std::string list = value;
            while (!list.empty()) {
                size_t comma = list.find(',');
                std::string item = list.substr(0, comma);
                list = comma == std::string::npos ? "" : list.substr(comma + 1);
                long long m;
                if (!parse_number(item, 0, 0xFFFFFFFFLL, &m)) {
                    fail("attribute " + key + " needs a list of 32-bit masks separated by commas");
                    return false;
                }
                out->push_back(uint32_t(m));
            }
            return true;
        };
        // indent applies to every kind, param is reached through a key that depends on the kind,
        // and type applies only to para.
        uint8_t* field = nullptr;
        if (key == "indent")
            field = &p->indent;
        else if ((kind == "text" && key == "hl") || (kind == "head" && key == "level") ||
                 (kind == "item" && key == "num") || (kind == "para" && key == "param"))
            field = &p->param;
        else if (kind == "para" && key == "type") {
            field = &p->type;
            *typed = true;
        }
        if (field) {
            if (!number(255))
                return false;
            *field = uint8_t(n);
        } else if (key == "half" && !has_value) {
            p->halfline = true;
        } else if (key == "header" && kind == "row" && !has_value) {
            // A header row is marked by param 1.
            p->param = 1;
        } else if (key == "any" && has_value) {
            return masks(&p->any);
        } else if (key == "none" && has_value) {
            return masks(&p->none);
        } else {
            fail("unknown attribute \"" + attr + "\" for " + kind);
            return false;
        }
        return true;
    }

    void finish_paragraph()
    {
        if (!pending_)
            return;
        pending_ = false;
        // line_ is switched to the paragraph's first line so errors in its text point there, then
        // restored.
        int saved = line_;
        line_ = pending_line_;
        QgcParagraph p = pending_paragraph_;
        // On any inline error the whole paragraph is dropped.
        if (inline_codes(pending_text_, &p))
            doc_->topics.back().paragraphs.push_back(p);
        line_ = saved;
    }

    void code(QgcParagraph* p, uint8_t type, uint16_t param = 0, uint8_t aux = 0)
    {
        QgcCode c;
        c.type = type;
        c.param = param;
        c.aux = aux;
        // pos is the text's byte length so far, so each code marks where the next byte goes, and
        // positions never decrease.
        c.pos = uint32_t(p->text.size());
        p->codes.push_back(c);
    }

    bool inline_codes(const std::string& raw, QgcParagraph* p)
    {
        bool row = pending_kind_ == "row";
        int cells = 1;
        bool in_link = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            // A backslash makes the next byte literal, as in \{, \}, \| and \\.
            if (c == '\\') {
                if (i + 1 == raw.size()) {
                    fail("a backslash at the end of the text escapes nothing");
                    return false;
                }
                p->text += raw[++i];
            } else if (c == '}') {
                fail("a } without its {; write \\} for the character");
                return false;
            } else if (c == '|' && row) {
                // Outside rows '|' is ordinary text; cells starts at 1 because a row without
                // separators is one cell.
                if (++cells > 15) {
                    fail("a row holds at most 15 cells");
                    return false;
                }
                // Blanks around a cell separator are not part of the cells.
                uint32_t floor = p->codes.empty() ? 0 : p->codes.back().pos;
                while (p->text.size() > floor && is_blank(p->text.back()))
                    p->text.pop_back();
                code(p, QFMT_CELL);
                // The cell code stands on this inserted space; for example, "a | b" becomes "a b"
                // with a cell code at 1.
                p->text += ' ';
                while (i + 1 < raw.size() && is_blank(raw[i + 1]))
                    ++i;
            } else if (c == '{') {
                // Commands do not nest: the first '}' ends the command, and the byte after it is
                // passed along for the {nb} check.
                size_t close = raw.find('}', i);
                if (close == std::string::npos) {
                    fail("a { without its }; write \\{ for the character");
                    return false;
                }
                std::string command = raw.substr(i + 1, close - i - 1);
                i = close;
                char next = i + 1 < raw.size() ? raw[i + 1] : 0;
                if (!inline_command(command, next, p, &in_link))
                    return false;
            } else {
                p->text += c;
            }
        }
        if (in_link) {
            fail("a {link} is not closed by {/link}");
            return false;
        }
        // Every kept paragraph ends with this code at its final text length.
        code(p, QFMT_END);
        return true;
    }

    bool inline_command(const std::string& command, char next, QgcParagraph* p, bool* in_link)
    {
        std::string args = command;
        std::string name = take_word(&args);
        long long n;
        if ((name == "b" || name == "i" || name == "m" || name == "r") && args.empty()) {
            code(p, QFMT_STYLE, name == "b" ? 2 : name == "i" ? 1 : name == "m" ? 3 : 0);
        } else if (name == "style") {
            if (!parse_number(args, 0, 0xFFFF, &n)) {
                fail("{style N} needs a number from 0 to 65535");
                return false;
            }
            code(p, QFMT_STYLE, uint16_t(n));
        } else if (name == "link") {
            if (*in_link) {
                fail("a {link} inside a link; close the first with {/link}");
                return false;
            }
            // Without a '#' the anchor is 0; "12#3" gives topic 12 and heading 3.
            std::string topic = args, anchor = "0";
            size_t hash = args.find('#');
            if (hash != std::string::npos) {
                topic = args.substr(0, hash);
                anchor = args.substr(hash + 1);
            }
            long long a;
            if (!parse_number(topic, 0, 0xFFFE, &n) || !parse_number(anchor, 0, 255, &a)) {
                fail("{link T} or {link T#A} needs a topic id from 0 to 65534 and a heading "
                     "number from 0 to 255");
                return false;
            }
            // Whether the topic and heading exist is checked in finish.
            links_.push_back({line_, int32_t(n), int(a)});
            code(p, QFMT_LINK, uint16_t(n), uint8_t(a));
            *in_link = true;
        } else if (name == "/link" && args.empty()) {
            if (!*in_link) {
                fail("{/link} without a {link} before it");
                return false;
            }
            code(p, QFMT_LINK, QFMT_LINK_END);
            *in_link = false;
        } else if (name == "img") {
            std::string id = take_word(&args);
            // Any word other than right or centre after the id is rejected.
            uint8_t align = args.empty() ? QIMG_INLINE : args == "right" ? QIMG_RIGHT
                          : args == "centre" ? QIMG_CENTRE : 0xFF;
            if (!parse_number(id, 0, 0xFFFF, &n) || align == 0xFF) {
                fail("{img ID}, {img ID right} or {img ID centre} needs an image id from 0 to 65535");
                return false;
            }
            images_.push_back({line_, uint16_t(n)});
            code(p, QFMT_IMAGE, uint16_t(n), align);
        } else if (name == "var") {
            size_t index = 0;
            // The name is looked up among the variables declared so far, and the code stores its
            // index.
            while (index < doc_->variables.size() && doc_->variables[index].name != args)
                ++index;
            if (index == doc_->variables.size()) {
                fail("{var " + args + "}: no variable of that name is declared before");
                return false;
            }
            code(p, QFMT_VARIABLE, uint16_t(index));
        } else if (name == "br" && args.empty()) {
            code(p, QFMT_LINEBREAK);
        } else if (name == "-" && args.empty()) {
            code(p, QFMT_SOFTHYPHEN);
        } else if (name == "nb" && args.empty()) {
            if (next != ' ' && next != '-') {
                fail("{nb} must stand right before a space or a hyphen");
                return false;
            }
            code(p, QFMT_NOBREAK);
        } else {
            fail("unknown inline code {" + command + "}");
            return false;
        }
        return true;
    }

    QgcDocument* doc_;
    std::vector<std::string>* errors_;
    int line_ = 0;
    bool pending_ = false;
    int pending_line_ = 0;
    std::string pending_kind_;
    QgcParagraph pending_paragraph_;
    std::string pending_text_;
    std::vector<PendingLink> links_;
    std::vector<PendingImage> images_;
};

} // namespace

bool qgc_parse(const std::string& source, QgcDocument* doc, std::vector<std::string>* errors)
{
    // Comparing against the starting size lets the caller pass a list that already holds messages.
    size_t before = errors->size();
    Parser parser(doc, errors);
    int number = 0;
    for (size_t start = 0; start <= source.size();) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        parser.line(++number, source.substr(start, end - start));
        start = end + 1;
    }
    parser.finish();
    return errors->size() == before;
}
