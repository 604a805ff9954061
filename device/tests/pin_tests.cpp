// Pairing rule: CRC-8 and the pin of every serial.
#include <gtest/gtest.h>

#include <string.h>

#include "m2200device.h"

TEST(Crc8, PublishedCheckValue) {
    const char *check = "123456789";
    // The nine-character check string must give 0xF7.
    EXPECT_EQ(crc8(reinterpret_cast<const uint8_t *>(check), strlen(check)), 0xF7);
}

TEST(Crc8, TableIsThePolynomialShiftedMsbFirst) {
    for (int i = 0; i < 256; ++i) {
        uint8_t crc = uint8_t(i);
        // Recomputes each entry bit by bit, high bit first, with polynomial 0x31, and compares it
        // with the shipped table.
        for (int bit = 0; bit < 8; ++bit) crc = uint8_t(crc & 0x80 ? (crc << 1) ^ 0x31 : crc << 1);
        EXPECT_EQ(crc8x_table[i], crc) << "entry " << i;
    }
}

// Zero length reads nothing, so null is accepted and the initial value 0xFF comes back.
TEST(Crc8, EmptyInputIsTheInitialValue) { EXPECT_EQ(crc8(nullptr, 0), 0xFF); }

TEST(CalcPin, SerialZeroHasNoPin) { EXPECT_EQ(calc_pin(0), 0); }

TEST(CalcPin, EverySerialGetsAPinInRangeAndAlwaysTheSame) {
    // Indexed directly by serial; the reverse second pass shows a pin depends on nothing but its
    // serial, not on earlier calls.
    int first_run[65536];
    for (int serial = 1; serial <= 0xFFFF; ++serial) {
        int pin = calc_pin(serial);
        ASSERT_GE(pin, 1) << "serial " << serial;
        ASSERT_LE(pin, 9999) << "serial " << serial;
        first_run[serial] = pin;
    }
    for (int serial = 0xFFFF; serial >= 1; --serial)
        ASSERT_EQ(calc_pin(serial), first_run[serial]) << "serial " << serial;
}

TEST(CalcPin, OnlyTheLow16BitsCount) {
    // Bits above 16 are dropped, so 0x10000 is serial 0 and has no pin.
    EXPECT_EQ(calc_pin(0x10000 + 12), calc_pin(12));
    EXPECT_EQ(calc_pin(0x10000), 0);
}

// Pins already printed on buttons must never change: these pin the rule's
// constants down.
TEST(CalcPin, KnownPins) {
    const struct {
        int serial, pin;
    } known[] = {{12, 3671}, {1234, 3581}};
    for (const auto &k : known) EXPECT_EQ(calc_pin(k.serial), k.pin) << "serial " << k.serial;
}

TEST(Xorshift32, ReseedRestartsTheSequence) {
    // After each reseed with 5 the next unseeded call repeats its value, and the two results
    // differ.
    uint32_t a1 = xorshift32(5, 1);
    uint32_t a2 = xorshift32(0, 0);
    EXPECT_EQ(xorshift32(5, 1), a1);
    EXPECT_EQ(xorshift32(0, 0), a2);
    EXPECT_NE(a1, a2);
}
