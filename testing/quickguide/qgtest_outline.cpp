/*
 * Turns a verified compiled help document into plain values by walking its topic table, each
 * topic's paragraphs and the image table through the qgdoc helpers. Each paragraph is copied with
 * its format codes, text and condition masks. The query methods then scan the copied codes for
 * styled text, links and images.
 */
#include "qgtest_outline.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t ReadU32(const unsigned char* p)
{
    uint32_t value;
    // memcpy is used because the masks follow the text and need not be aligned for uint32_t; the
    // value is read in host byte order.
    std::memcpy(&value, p, sizeof value);
    return value;
}

QgOutlineParagraph ReadParagraph(const QG_PARAGRAPH* record)
{
    QgOutlineParagraph p;
    p.type = record->type;
    p.indent = record->indent;
    p.param = record->param;
    p.halfLine = (record->flags & QPF_HALFLINE) != 0;
    const QG_FMTCODE* codes = qgdoc_paragraph_codes(record);
    p.codes.assign(codes, codes + record->fmtcodes);
    p.text = qgdoc_paragraph_text(record);
    p.hasCondition = (record->flags & QPF_CONDITION) != 0;
    if (p.hasCondition) {
        // The condition block starts right after the text's zero byte. It holds one byte with the
        // any-mask count, one byte with the none-mask count, then the any-masks and the none-masks
        // at four bytes each.
        const auto* block = reinterpret_cast<const unsigned char*>(qgdoc_paragraph_text(record)) +
                            p.text.size() + 1;
        const int nAny = block[0], nNone = block[1];
        const unsigned char* mask = block + 2;
        for (int i = 0; i < nAny; ++i, mask += 4)
            p.anyMasks.push_back(ReadU32(mask));
        for (int i = 0; i < nNone; ++i, mask += 4)
            p.noneMasks.push_back(ReadU32(mask));
    }
    return p;
}

} // namespace

std::string QgOutlineParagraph::TextFrom(uint32_t pos, std::initializer_list<int> stopTypes) const
{
    // A piece ends at the nearest stopping code strictly after `pos`, or else at the end of the
    // text. For example, "abcdef" with pos 1 and a stop at 4 gives "bcd".
    uint32_t end = uint32_t(text.size());
    for (const QG_FMTCODE& code : codes) {
        if (code.pos > pos && code.pos < end &&
            std::find(stopTypes.begin(), stopTypes.end(), code.type) != stopTypes.end())
            end = code.pos;
    }
    return text.substr(pos, end - pos);
}

std::vector<std::string> QgOutlineParagraph::Styled(int style) const
{
    std::vector<std::string> pieces;
    for (const QG_FMTCODE& code : codes) {
        // Each matching code starts a piece that runs up to the next style code of any style.
        if (code.type == QFMT_STYLE && code.param == style)
            pieces.push_back(TextFrom(code.pos, {QFMT_STYLE}));
    }
    return pieces;
}

std::vector<int> QgOutlineParagraph::LinkTargets() const
{
    std::vector<int> targets;
    for (const QG_FMTCODE& code : codes) {
        // End markers carry no target and are skipped here and in LinkAnchors, so targets and
        // anchors match index for index.
        if (code.type == QFMT_LINK && code.param != QFMT_LINK_END)
            targets.push_back(code.param);
    }
    return targets;
}

std::vector<int> QgOutlineParagraph::LinkAnchors() const
{
    std::vector<int> anchors;
    for (const QG_FMTCODE& code : codes) {
        if (code.type == QFMT_LINK && code.param != QFMT_LINK_END)
            anchors.push_back(code.aux);
    }
    return anchors;
}

std::vector<int> QgOutlineParagraph::ImageIds() const
{
    std::vector<int> ids;
    for (const QG_FMTCODE& code : codes) {
        if (code.type == QFMT_IMAGE)
            ids.push_back(code.param);
    }
    return ids;
}

const QgOutlineTopic* QgOutline::Topic(int32_t id) const
{
    for (const QgOutlineTopic& topic : topics) {
        if (topic.id == id)
            return &topic;
    }
    return nullptr;
}

QgOutline qgReadOutline(const void* doc)
{
    QgOutline outline;
    // An unverified document gives an empty outline, and none of its offsets are followed.
    if (!qgdoc_verify(doc))
        return outline;
    const auto* header = static_cast<const QG_HEADER*>(doc);
    const auto* base = static_cast<const unsigned char*>(doc);

    for (int i = 0; i < qgdoc_topic_count(doc); ++i) {
        const QG_TOPICHDR* record = qgdoc_topic_at(doc, i);
        QgOutlineTopic topic;
        topic.id = record->id;
        topic.title = qgdoc_topic_title(record);
        const QG_PARAGRAPH* p = qgdoc_first_paragraph(doc, record);
        for (int n = 0; n < record->nparagraphs; ++n, p = qgdoc_next_paragraph(p))
            topic.paragraphs.push_back(ReadParagraph(p));
        outline.topics.push_back(topic);
    }

    const unsigned char* image = base + header->images;
    // Image records vary in length: each one starts with its total size, and the name follows the
    // fixed part.
    for (int i = 0; i < header->nimages; ++i) {
        const auto* record = reinterpret_cast<const QG_IMAGE*>(image);
        outline.images.push_back(
            {record->id, record->dpi, reinterpret_cast<const char*>(image + sizeof(QG_IMAGE))});
        image += record->size;
    }
    outline.variables = header->nvariables;
    return outline;
}
