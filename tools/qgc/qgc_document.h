// The help compiler's in-memory document and its writer to the QG format.
#ifndef QGC_DOCUMENT_H
#define QGC_DOCUMENT_H

#include <cstdint>
#include <string>
#include <vector>

struct QgcCode {
    uint8_t type = 0;
    uint8_t aux = 0;
    uint16_t param = 0;
    uint32_t pos = 0;
};

struct QgcParagraph {
    uint8_t type = 0;
    uint8_t indent = 0;
    uint8_t param = 0;
    bool halfline = false;
    bool condition = false;            // a condition block follows the text
    std::vector<uint32_t> any, none;   // its masks
    std::vector<QgcCode> codes;        // ends with the QFMT_END code
    std::string text;
};

struct QgcTopic {
    int32_t id = 0;
    std::string title;
    std::vector<QgcParagraph> paragraphs;
};

struct QgcVariable {
    std::string name, value;
};

struct QgcImage {
    uint16_t id = 0;
    uint16_t dpi = 0;
    std::string name;
    std::string file;                  // source PNG, as written in the source
    std::vector<unsigned char> qoi;    // encoded image data
};

struct QgcDocument {
    std::vector<QgcTopic> topics;
    std::vector<QgcVariable> variables;
    std::vector<QgcImage> images;
};

// Lays the document out as header, topic table, paragraphs, variable table and
// image table. False, with a message, when a record or count does not fit its
// field.
bool qgc_write(const QgcDocument& doc, std::vector<unsigned char>* out, std::string* error);

#endif
