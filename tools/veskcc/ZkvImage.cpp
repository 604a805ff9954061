/*
 * Serialises a CompiledProgram into the file image. The image holds the 16-byte header, the field
 * sizes, the called functions, and the event functions with their code. The total size is then
 * patched into the first four bytes.
 */
#include "ZkvImage.h"

#include "m2200constants.h"

namespace {

// The low byte comes first, and only the low 16 bits of `value` are written.
void PutU16(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    // For example, 0x12345678 is written as 78 56 34 12.
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    // One length byte comes first, then the bytes with no terminator.
    out.push_back(uint8_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

} // namespace

std::vector<uint8_t> BuildZkvImage(const CompiledProgram& program)
{
    std::vector<uint8_t> out;
    PutU32(out, 0); // the total size, filled in at the end
    PutU16(out, ZKV_MAGIC);
    out.push_back(ZKV_FILE_VERSION);
    out.push_back(ZKV_RUNTIME_VERSION);
    PutU16(out, unsigned(program.fields.size()));
    PutU16(out, unsigned(program.functions.size()));
    PutU16(out, unsigned(program.events.size()));
    // The header is 4+2+1+1 bytes, then the counts at offsets 8, 10 and 12, and a reserved zero at
    // 14.
    PutU16(out, 0);

    for (uint16_t size : program.fields)
        PutU16(out, size);
    for (const CompiledFunction& function : program.functions) {
        PutName(out, function.name);
        out.push_back(function.arguments);
    }
    for (const CompiledEvent& event : program.events) {
        PutName(out, event.name);
        out.push_back(event.flags);
        PutU32(out, uint32_t(event.code.size()));
        out.insert(out.end(), event.code.begin(), event.code.end());
    }

    const uint32_t size = uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = uint8_t(size >> (8 * i));
    return out;
}
