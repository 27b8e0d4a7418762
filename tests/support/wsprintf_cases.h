// tests/support/wsprintf_cases.h — what the text formatter must produce, case by case.
//
// The gauges format with "%d", field widths and literal characters; the rest
// covers the corners of the same conversions (sign against width and zero fill,
// a value wider than its field, unsigned and hex readings of a negative value)
// and the way unknown or unfinished conversions are copied. The expected texts
// are those of the Windows formatter; the native tests hold our Linux
// implementation to them and the Wine test holds both user32's wsprintfA and
// ours, built for Windows, to them.
#pragma once

#include <cstdint>

struct WsprintfCase {
    const char* format;
    int32_t a;  // passed as the first and second variadic argument
    int32_t b;
    const char* expected;
};

inline constexpr WsprintfCase kWsprintfCases[] = {
    // Plain text
    {"", 0, 0, ""},
    {"NAV", 0, 0, "NAV"},
    {" 59Y", 0, 0, " 59Y"},
    // %d
    {"%d", 0, 0, "0"},
    {"%d", 42, 0, "42"},
    {"%d", -42, 0, "-42"},
    {"%d", INT32_MAX, 0, "2147483647"},
    {"%d", INT32_MIN, 0, "-2147483648"},
    {"%i", -3, 0, "-3"},
    {"%ld", 117, 0, "117"},
    // Widths: right-aligned, left-aligned, zero-filled, and values wider than the field
    {"%3d", 5, 0, "  5"},
    {"%3d", -5, 0, " -5"},
    {"%3d", 12345, 0, "12345"},
    {"%3d", INT32_MIN, 0, "-2147483648"},
    {"%5d", 108, 0, "  108"},
    {"%5d", -123, 0, " -123"},
    {"%-4d", 7, 0, "7   "},
    {"%-4d", -7, 0, "-7  "},
    {"%-4d", 123456, 0, "123456"},
    {"%04d", 7, 0, "0007"},
    {"%04d", -7, 0, "-007"},
    {"%04d", 0, 0, "0000"},
    {"%03d", -1234, 0, "-1234"},
    {"%-04d", 7, 0, "7   "},
    {"%0d", 3, 0, "3"},
    {"%-d", 3, 0, "3"},
    {"%1d", 0, 0, "0"},
    // Precision: at least that many digits
    {"%.3d", 5, 0, "005"},
    {"%5.3d", -5, 0, "  -05"},
    {"%.0d", 0, 0, "0"},
    {"%3.0d", 0, 0, "  0"},
    // The sign counts toward precision and width alike
    {"%.3d", -5, 0, "-05"},
    {"%.2d", -5, 0, "-5"},
    {"%.5d", -123, 0, "-0123"},
    {"%8.5d", -123, 0, "   -0123"},
    {"%-8.3d", -5, 0, "-05     "},
    {"%08.3d", -5, 0, "-0000005"},
    {"%05d", -3, 0, "-0003"},
    {"%-05d", -3, 0, "-3   "},
    // Percent signs and literal characters around conversions
    {"%%", 0, 0, "%"},
    {"%%d", 5, 0, "%d"},
    {"100%%", 0, 0, "100%"},
    {"%d%%", 50, 0, "50%"},
    {"a%db", 1, 0, "a1b"},
    {"X%3dY", -1, 0, "X -1Y"},
    {"%d.%d", 1, 2, "1.2"},
    {"%3d.%02d", 108, 5, "108.05"},
    {"%d%d", -1, -2, "-1-2"},
    {" %d X", 70, 0, " 70 X"},
    {"%3d%c", 59, 'Y', " 59Y"},
    // Unsigned and hex readings of the same 32 bits
    {"%u", -5, 0, "4294967291"},
    {"%u", INT32_MIN, 0, "2147483648"},
    {"%x", 255, 0, "ff"},
    {"%X", 255, 0, "FF"},
    {"%x", -1, 0, "ffffffff"},
    {"%#x", 255, 0, "0xff"},
    {"%#X", 0, 0, "0X0"},
    {"%08X", 0xbeef, 0, "0000BEEF"},
    // The hex prefix counts toward neither
    {"%#5x", 10, 0, "    0xa"},
    {"%#08x", 10, 0, "0x0000000a"},
    {"%-#6x", 10, 0, "0xa     "},
    {"%#.4x", 10, 0, "0x000a"},
    {"%lx", -1, 0, "ffffffff"},
    {"%lu", -1, 0, "4294967295"},
    // Characters are padded with blanks, also under '0'
    {"%c", 'A', 0, "A"},
    {"%5c", 'A', 0, "    A"},
    {"%-3c", 'A', 0, "A  "},
    {"%03c", 'A', 0, "  A"},
    // What is not a conversion is copied: unknown types, flags Windows does not
    // know, a '%' with nothing after it
    {"%q", 5, 0, "q"},
    {"%+d", 5, 0, "+d"},
    {"% d", 5, 0, " d"},
    {"abc%", 5, 0, "abc"},
    {"%", 5, 0, ""},
    {"%0-5d", 3, 0, "-5d"},
    {"%hhd", 3, 0, "hd"},
};
