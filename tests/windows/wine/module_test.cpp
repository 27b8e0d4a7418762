// The real WEX.gau, loaded the way the simulator loads it: LoadLibrary, the two
// exports by name, our own panel-services table written into ImportTable before
// anything in the module runs, then Linkage walked at the byte offsets the
// simulator reads, the shared routines and init/deinit called with __stdcall,
// and user32's wsprintfA held against our Linux formatter.
//
//   wex_wine_module_test [gtest options] PATH-TO-WEX.gau
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "elements/records.h"
#include "module/registry.h"
#include "tests/support/registry_table.h"
#include "tests/support/wsprintf_cases.h"

// The name is the one our_wsprintf.cpp sets through WEX_WSPRINTF_NAME, so this formatter and
// user32's wsprintfA can be linked into one program and called side by side.
extern "C" int wex_wsprintfA(char* out, const char* format, ...);

// The records are read here through the 32-bit layout the simulator sees.
static_assert(sizeof(void*) == 4, "the module and this program are 32-bit");
// The tests below walk a header by literal byte offsets, the last word read being at 200, so a
// change of this size means those offsets have to be gone over as well.
static_assert(sizeof(GaugeHeader) == 204);
// 44 is also the stride by which MouseListFrames steps from one rectangle to the next.
static_assert(sizeof(MouseRect) == 44);
static_assert(sizeof(StaticImage) == 96);
static_assert(sizeof(ModuleVar) == 28);

namespace {

// [SECTION] The loaded module

HMODULE g_module = nullptr;
// Points into the loaded module, not at a copy: install_services writes bytes 4 to 7 of it, which
// is why main() saves the first 16 bytes beforehand.
unsigned char* g_import_table = nullptr;
// The root of every walk through the records: header_at and airspeed_root start here, so neither
// may be called before main() has found the export.
const unsigned char* g_linkage = nullptr;
unsigned char g_import_table_as_loaded[16];
std::string g_load_error;

// Copies the four bytes instead of casting the pointer, so the read depends on neither the
// alignment nor the declared type of what lies at the offset.
uint32_t word(const void* base, size_t offset) {
    uint32_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(base) + offset, sizeof v);
    return v;
}

// The same bits read as signed: 0xFFFFFFFF comes back as -1, the value the mouse list test expects
// in field 20 of its first two entries.
int32_t sword(const void* base, size_t offset) { return static_cast<int32_t>(word(base, offset)); }

// The stored word is an absolute address in this process, so it needs no base added; a stored 0
// comes back as a null pointer.
const unsigned char* pointer_at(const void* base, size_t offset) {
    return reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(word(base, offset)));
}

// Whether p lies inside the loaded image, as every pointer in the records must.
bool in_image(const void* p) {
    // A module handle is the address the image is mapped at. The DOS header stands there, and its
    // e_lfanew is the offset of the NT headers that hold the image size.
    const auto* base = reinterpret_cast<const unsigned char*>(g_module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const auto* q = static_cast<const unsigned char*>(p);
    // The range is half open: the base itself counts as inside, the first byte after the image
    // does not. Null lies below the base, so it fails too.
    return q >= base && q < base + nt->OptionalHeader.SizeOfImage;
}

// The gauge pointers follow 24 bytes of fixed fields, four bytes each: header_at(2) reads offset
// 32. An index of kGaugeCount would read the zero that ends the list.
const unsigned char* header_at(int i) { return pointer_at(g_linkage, 24 + 4 * static_cast<size_t>(i)); }
// Header 0, then the element list at its offset 8, then that list's first entry. The shared
// routines are expected to pass on this element whichever header they are reached through.
const unsigned char* airspeed_root() { return pointer_at(pointer_at(header_at(0), 8), 0); }

// [SECTION] Our panel-services table: __stdcall functions at the simulator's offsets

enum class Op { Query, Install, Initialize, Update, Generate, Draw, Kill, KeyEvent, LookupVar };

// One call that reached a services table. value stays 0 for operations that take none, and element
// is null for a key event, whose id goes into value.
struct Call {
    int table;
    Op op;
    const void* element;
    uint32_t value;
};

// Both tables append here, so the order of the entries is the order of the calls across the two.
// SetUp empties it before each test.
std::vector<Call> g_calls;

// The slots hold plain function pointers with no room for an object, so the table's number is a
// template argument: each number gets its own set of functions, and a record tells which table the
// call came through.
template <int Table>
struct Recorder {
    static void __stdcall query(void* e) { g_calls.push_back({Table, Op::Query, e, 0}); }
    static void __stdcall install(void* e, uint32_t v) { g_calls.push_back({Table, Op::Install, e, v}); }
    static void __stdcall initialize(void* e) { g_calls.push_back({Table, Op::Initialize, e, 0}); }
    static void __stdcall update(void* e) { g_calls.push_back({Table, Op::Update, e, 0}); }
    static void __stdcall generate(void* e, uint32_t v) { g_calls.push_back({Table, Op::Generate, e, v}); }
    static void __stdcall draw(void* e) { g_calls.push_back({Table, Op::Draw, e, 0}); }
    static void __stdcall kill(void* e) { g_calls.push_back({Table, Op::Kill, e, 0}); }
    // The second argument is not recorded but has to be declared: under __stdcall the callee
    // removes its arguments, here 8 bytes, and a shorter list would leave the caller's stack off
    // by 4.
    static int32_t __stdcall key_event(uint32_t id, uint32_t) {
        g_calls.push_back({Table, Op::KeyEvent, nullptr, id});
        return 0;
    }
    static void __stdcall lookup(void* var) { g_calls.push_back({Table, Op::LookupVar, var, 0}); }

    // Slots the module has no business calling stay null, so such a call crashes
    // the test instead of passing unnoticed.
    static void fill(void* (&slots)[0xa4 / 4 + 1]) {
        for (void*& s : slots) s = nullptr;
        // Slots are written as byte offsets divided by the 4-byte pointer size: 0x60 / 4 is slot
        // 24. The array runs to offset 0xa4, which makes 42 slots.
        slots[0x60 / 4] = reinterpret_cast<void*>(&query);
        slots[0x64 / 4] = reinterpret_cast<void*>(&install);
        slots[0x68 / 4] = reinterpret_cast<void*>(&initialize);
        slots[0x6c / 4] = reinterpret_cast<void*>(&update);
        slots[0x70 / 4] = reinterpret_cast<void*>(&generate);
        slots[0x74 / 4] = reinterpret_cast<void*>(&draw);
        slots[0x7c / 4] = reinterpret_cast<void*>(&kill);
        slots[0x90 / 4] = reinterpret_cast<void*>(&key_event);
        slots[0xa0 / 4] = reinterpret_cast<void*>(&lookup);
    }
};

// Static storage, because the module keeps using the address written into its import table after
// install_services has returned.
void* g_services_1[0xa4 / 4 + 1];
void* g_services_2[0xa4 / 4 + 1];

void install_services(void* (&slots)[0xa4 / 4 + 1]) {
    // The second word of the import table, at offset 4, takes the address of slot 0. The cast to
    // 32 bits loses nothing, as pointers are asserted to be 4 bytes above.
    const uint32_t p = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&slots[0]));
    std::memcpy(g_import_table + 4, &p, sizeof p);
}

// [SECTION] Calling the module as the simulator does

// Each calls fn with __stdcall and returns how many bytes it left on the stack:
// 0 when the callee removed its own arguments, as __stdcall requires (a cdecl
// routine taking a value would leave 4). esi, edi and ebx survive the call by
// the convention itself.
__attribute__((noinline)) int32_t call_stdcall(const void* fn) {
    int32_t left;
    // esi holds the stack pointer from before the call; the difference afterwards is the result,
    // and the last move restores the stack whatever the callee did. The memory clobber makes the
    // compiler read globals such as g_calls afresh afterwards.
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "call *%%edi\n\t"
        "movl %%esi, %%eax\n\t"
        "subl %%esp, %%eax\n\t"
        "movl %%esi, %%esp"
        : "=a"(left)
        : "D"(fn)
        : "ecx", "edx", "esi", "memory", "cc");
    return left;
}

__attribute__((noinline)) int32_t call_stdcall(const void* fn, uint32_t arg) {
    int32_t left;
    // The stack pointer is saved before the argument is pushed. A callee that removes it brings
    // esp back to the saved value, giving 0; one that leaves it stays 4 bytes lower, giving 4.
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "pushl %%ebx\n\t"
        "call *%%edi\n\t"
        "movl %%esi, %%eax\n\t"
        "subl %%esp, %%eax\n\t"
        "movl %%esi, %%esp"
        : "=a"(left)
        : "D"(fn), "b"(arg)
        : "ecx", "edx", "esi", "memory", "cc");
    return left;
}

// Shows that the argument arrived, which the stack difference alone would not tell.
uint32_t g_probe_value = 0;
void __cdecl cdecl_probe(uint32_t v) { g_probe_value = v; }
void __stdcall stdcall_probe(uint32_t v) { g_probe_value = v; }

// The stack check itself: it must tell a routine that leaves its argument
// behind from one that removes it.
TEST(StackCheck, TellsCdeclFromStdcall) {
    // The two calls pass different values, so the second check cannot be met by what the first one
    // left in g_probe_value.
    EXPECT_EQ(call_stdcall(reinterpret_cast<const void*>(&stdcall_probe), 11), 0);
    EXPECT_EQ(g_probe_value, 11u);
    EXPECT_EQ(call_stdcall(reinterpret_cast<const void*>(&cdecl_probe), 12), 4);
    EXPECT_EQ(g_probe_value, 12u);
}

class Module : public ::testing::Test {
protected:
    // The module is loaded once and shared by the tests, so what one test changes has to be put
    // back here: the call log, and the services pointer that another test may have left on table
    // 2. The fatal assertion keeps the test body from running without a module.
    void SetUp() override {
        ASSERT_NE(g_module, nullptr) << g_load_error;
        g_calls.clear();
        install_services(g_services_1);
    }
};

// [SECTION] Exports and the two records

TEST_F(Module, ImportTableAsLoaded) {
    // Reads the saved copy, as the live table's word at offset 4 already holds our services
    // pointer by now.
    EXPECT_EQ(word(g_import_table_as_loaded, 0), 0x0Fu);
    EXPECT_EQ(word(g_import_table_as_loaded, 4), 0u) << "the services pointer is 0 in the file";
    EXPECT_EQ(word(g_import_table_as_loaded, 8), 0u);
    EXPECT_EQ(word(g_import_table_as_loaded, 12), 0u);
    EXPECT_TRUE(in_image(g_import_table));
    EXPECT_TRUE(in_image(g_linkage));
}

TEST_F(Module, LinkageModuleRecord) {
    EXPECT_EQ(word(g_linkage, 0), 0x13u);
    EXPECT_TRUE(in_image(pointer_at(g_linkage, 4))) << "init";
    EXPECT_TRUE(in_image(pointer_at(g_linkage, 8))) << "deinit";
    EXPECT_EQ(word(g_linkage, 12), 0u) << "flags";
    EXPECT_EQ(word(g_linkage, 16), 0u) << "priority";
    EXPECT_EQ(word(g_linkage, 20), 0x900u) << "version";
    for (int i = 0; i < kGaugeCount; ++i) {
        EXPECT_NE(header_at(i), nullptr) << i;
        EXPECT_TRUE(in_image(header_at(i))) << i;
    }
    // The slot after the last header has to be zero, so a walk that stops at a null pointer finds
    // exactly kGaugeCount gauges.
    EXPECT_EQ(word(g_linkage, 24 + 4 * static_cast<size_t>(kGaugeCount)), 0u) << "the gauge list ends after the last";
}

TEST_F(Module, GaugeHeaders) {
    // The rows are taken by index below, so the test ends here when they do not match.
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    const unsigned char* first = header_at(0);
    for (int i = 0; i < kGaugeCount; ++i) {
        const RegistryRow& row = kRegistry[i];
        SCOPED_TRACE(row.name);
        const unsigned char* g = header_at(i);
        EXPECT_EQ(word(g, 0), 800u);
        const char* name = reinterpret_cast<const char*>(pointer_at(g, 4));
        // Fatal, because the next line reads the string through this pointer; the list and the
        // root are guarded the same way before they are followed.
        ASSERT_TRUE(in_image(name));
        EXPECT_STREQ(name, row.name);

        const unsigned char* list = pointer_at(g, 8);
        ASSERT_TRUE(in_image(list));
        EXPECT_EQ(word(list, 4), 0u) << "two-entry element list";
        const unsigned char* root = pointer_at(list, 0);
        ASSERT_TRUE(in_image(root));
        EXPECT_EQ(sword(root, 0), 0) << "static image";
        EXPECT_EQ(sword(root, 4), row.background);
        EXPECT_EQ(sword(root, 8), 0);
        EXPECT_EQ(sword(root, 12), 0);
        EXPECT_EQ(pointer_at(root, 32), g) << "the root names its gauge";
        EXPECT_EQ(word(root, 48), 0x1u) << "image flags";

        // The seven routines: the same in every header, seven different ones.
        for (size_t off = 12; off <= 36; off += 4) {
            // Offsets 12 to 36 in steps of four are the seven routines. Each is compared with the
            // first header's and with those before it: at offset 20 the inner loop looks at 12 and
            // 16, so each pair is compared once.
            EXPECT_TRUE(in_image(pointer_at(g, off))) << off;
            EXPECT_EQ(word(g, off), word(first, off)) << off;
            for (size_t other = 12; other < off; other += 4) EXPECT_NE(word(g, off), word(g, other));
        }
        EXPECT_EQ(word(g, 40), 0u);
        EXPECT_EQ(word(g, 44), 100u) << "default size";
        for (size_t off = 48; off < 80; off += 4) EXPECT_EQ(word(g, off), 0u) << off;
        EXPECT_TRUE(in_image(pointer_at(g, 80))) << "mouse list";
        // A row that may have a callback is not bound to have one: zero passes, and anything else
        // has to point into the image. For the other rows only zero passes.
        if (row.may_have_callback) {
            if (word(g, 84) != 0) {
                EXPECT_TRUE(in_image(pointer_at(g, 84)));
            }
        } else {
            EXPECT_EQ(word(g, 84), 0u) << "gauge callback";
        }
        // From offset 88 the words up to the end of the 204-byte header must be zero.
        for (size_t off = 88; off < 204; off += 4) EXPECT_EQ(word(g, off), 0u) << off;
    }
}

TEST_F(Module, MouseListFrames) {
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    for (int i = 0; i < kGaugeCount; ++i) {
        const RegistryRow& row = kRegistry[i];
        SCOPED_TRACE(row.name);
        const unsigned char* m = pointer_at(header_at(i), 80);
        // Field offsets are bytes within one 44-byte rectangle: rect(2, 0) reads the word at byte
        // 88 of the list.
        auto rect = [&](int k, size_t field) { return sword(m, 44 * static_cast<size_t>(k) + field); };

        EXPECT_EQ(rect(0, 0), 1);
        for (size_t f = 4; f <= 16; f += 4) EXPECT_EQ(rect(0, f), 0);
        EXPECT_EQ(rect(0, 20), -1);
        EXPECT_EQ(static_cast<uint32_t>(rect(0, 24)), row.help_id);
        EXPECT_EQ(rect(1, 0), 1);
        EXPECT_EQ(rect(1, 4), 0);
        EXPECT_EQ(rect(1, 8), 0);
        EXPECT_EQ(rect(1, 12), row.frame_width);
        EXPECT_EQ(rect(1, 16), row.frame_height);
        EXPECT_EQ(rect(1, 20), -1);
        EXPECT_EQ(static_cast<uint32_t>(rect(1, 24)), row.help_id);
        for (int k = 0; k < 2; ++k)
            for (size_t f = 28; f <= 40; f += 4) EXPECT_EQ(rect(k, f), 0) << k << ":" << f;
        EXPECT_EQ(rect(2, 0), 3);

        // k lives outside the loop because the closing entries are looked for where the children
        // end. The walk stops after 16 children; a seventeenth would leave a 2 at index 19, where
        // the check after the loop wants a 3.
        int k = 3;
        for (; k < 3 + 16 && rect(k, 0) == 2; ++k) {
            SCOPED_TRACE("child " + std::to_string(k - 3));
            EXPECT_EQ(rect(k, 24), 0) << "help id";
            const uint32_t flags = static_cast<uint32_t>(rect(k, 28));
            EXPECT_TRUE(flags == 0x20000000u || flags == 0x20200000u) << std::hex << flags;
            const int32_t cursor = rect(k, 20);
            EXPECT_TRUE(cursor == 1 || cursor == 2 || cursor == 5) << cursor;
            const bool has_handler = rect(k, 36) != 0;
            // Comparing the two booleans for inequality fails when both are set and also when
            // neither is.
            EXPECT_NE(has_handler, rect(k, 32) != 0) << "a handler or a key event, never both";
            if (has_handler) {
                EXPECT_TRUE(in_image(pointer_at(m, 44 * static_cast<size_t>(k) + 36)));
            }
            EXPECT_EQ(rect(k, 40), 0);
        }
        EXPECT_EQ(rect(k, 0), 3) << "end of parent after the children";
        EXPECT_EQ(rect(k + 1, 0), 0) << "end of list";
    }
}

// [SECTION] The shared routines and init/deinit

TEST_F(Module, RoutinesForwardTheAirspeedRootThroughAnyHeader) {
    // Through a header far from the first, and through the last.
    ASSERT_TRUE(registry_rows_match(kGaugeCount));
    for (int i : {20, 3, kGaugeCount - 1}) {
        SCOPED_TRACE(kRegistry[i].name);
        const unsigned char* g = header_at(i);
        // Emptied for each header, since exactly seven calls are counted per turn.
        g_calls.clear();
        EXPECT_EQ(call_stdcall(pointer_at(g, 12)), 0);
        // The value changes with the header, 0xC0DE0014 for header 20, and uses the upper bits, so
        // a stale or shortened value would show in the record.
        EXPECT_EQ(call_stdcall(pointer_at(g, 16), 0xC0DE0000u + i), 0) << "install pops its value";
        EXPECT_EQ(call_stdcall(pointer_at(g, 20)), 0);
        EXPECT_EQ(call_stdcall(pointer_at(g, 24)), 0);
        EXPECT_EQ(call_stdcall(pointer_at(g, 28), 0xFFFFFFF0u - i), 0) << "generate pops its value";
        EXPECT_EQ(call_stdcall(pointer_at(g, 32)), 0);
        EXPECT_EQ(call_stdcall(pointer_at(g, 36)), 0);

        // The order of the calls above, which follows the header's offsets 12 to 36; entries 1 and
        // 4 are the two that carry a value.
        const Op ops[] = {Op::Query, Op::Install, Op::Initialize, Op::Update, Op::Generate, Op::Draw, Op::Kill};
        ASSERT_EQ(g_calls.size(), 7u);
        for (size_t k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(g_calls[k].table, 1);
            EXPECT_EQ(g_calls[k].op, ops[k]);
            EXPECT_EQ(g_calls[k].element, airspeed_root());
        }
        EXPECT_EQ(g_calls[1].value, 0xC0DE0000u + i);
        EXPECT_EQ(g_calls[4].value, 0xFFFFFFF0u - i);
    }
}

TEST_F(Module, TheServicesPointerIsReadAtEveryCall) {
    const unsigned char* g = header_at(11);
    // This call goes through table 1 first, so a module that kept the pointer from its first use
    // would still record table 1 after the switch.
    call_stdcall(pointer_at(g, 24));
    install_services(g_services_2);
    call_stdcall(pointer_at(g, 24));
    call_stdcall(pointer_at(g, 28), 7);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].table, 1);
    EXPECT_EQ(g_calls[1].table, 2);
    EXPECT_EQ(g_calls[2].table, 2);
    EXPECT_EQ(g_calls[2].value, 7u);
}

TEST_F(Module, InitAndDeinitInAnyOrderAndNumberDoNothing) {
    // 188 bytes are the 24 bytes of fixed fields and 41 pointer slots.
    unsigned char linkage_before[188];
    std::memcpy(linkage_before, g_linkage, sizeof linkage_before);
    unsigned char import_before[16];
    std::memcpy(import_before, g_import_table, sizeof import_before);

    const unsigned char* init = pointer_at(g_linkage, 4);
    const unsigned char* deinit = pointer_at(g_linkage, 8);
    // Starts with a deinit that has no init before it and repeats both, so neither may count on
    // being paired with the other.
    for (const unsigned char* fn : {deinit, init, init, deinit, deinit, init, deinit, init, init, init}) {
        EXPECT_EQ(call_stdcall(fn), 0);
    }

    EXPECT_TRUE(g_calls.empty()) << "init/deinit called into the simulator";
    EXPECT_EQ(std::memcmp(linkage_before, g_linkage, sizeof linkage_before), 0);
    EXPECT_EQ(std::memcmp(import_before, g_import_table, sizeof import_before), 0);
    // One draw after all those calls shows that the shared routines still reach the services; the
    // log held nothing before it.
    call_stdcall(pointer_at(header_at(5), 32));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].element, airspeed_root());
}

// [SECTION] user32's wsprintfA against ours

TEST(Wsprintf, User32AndOursAgreeOnTheCaseTable) {
    for (const WsprintfCase& c : kWsprintfCases) {
        SCOPED_TRACE(testing::Message() << "format \"" << c.format << "\" a=" << c.a << " b=" << c.b);
        char theirs[64];
        char ours[64];
        std::memset(theirs, '#', sizeof theirs);
        std::memset(ours, '#', sizeof ours);
        // Both formatters get both arguments whatever the format asks for; surplus variadic
        // arguments are ignored.
        const int n_theirs = wsprintfA(theirs, c.format, c.a, c.b);
        const int n_ours = wex_wsprintfA(ours, c.format, c.a, c.b);
        EXPECT_STREQ(theirs, c.expected) << "user32";
        EXPECT_STREQ(ours, theirs) << "ours against user32";
        EXPECT_EQ(n_theirs, static_cast<int>(std::strlen(theirs)));
        EXPECT_EQ(n_ours, n_theirs);
    }
}

// The module's text writer formats into 1024 + 1 bytes of scratch: user32 must
// never write more than 1024, zero included, and ours stores the same text.
TEST(Wsprintf, BothStopAt1024Bytes) {
    const std::string literal(1500, 'x');
    // Widths just below, at and far above the limit, padding by blanks, zeros and precision, a cut
    // inside a second conversion, and plain text of 1500 characters with no conversion at all.
    const char* formats[] = {"%1022d",  "%1023d",  "%1024d",   "%5000d",      "%-2000d",
                             "%05000d", "%.5000d", "ab%5000d", "%1022d%900d", literal.c_str()};
    for (const char* f : formats) {
        SCOPED_TRACE(std::string(f).substr(0, 8));
        static char theirs[2048];
        static char ours[2048];
        std::memset(theirs, '#', sizeof theirs);
        std::memset(ours, '#', sizeof ours);
        const int n_theirs = wsprintfA(theirs, f, 7, 7);
        const int n_ours = wex_wsprintfA(ours, f, 7, 7);
        const size_t len = std::strlen(theirs);
        EXPECT_LE(len, 1023u);
        // Untouched filler from index 1024 on means that the text and its closing zero stayed
        // within the first 1024 bytes. The assertion is fatal so that one overrun is reported
        // once, not per byte.
        for (size_t k = 1024; k < sizeof theirs; ++k) ASSERT_EQ(theirs[k], '#') << "user32 wrote byte " << k;
        EXPECT_STREQ(ours, theirs);
        EXPECT_EQ(n_ours, static_cast<int>(std::strlen(ours)));
        // When cut, user32 may report one more character than it stored.
        EXPECT_TRUE(n_theirs == static_cast<int>(len) || (len == 1023 && n_theirs == 1024)) << n_theirs;
    }
}

}  // namespace

// A Unix path as ctest passes it (/work/...) reaches Windows through drive Z:.
static std::string windows_path(const char* path) {
    // "/work/WEX.gau" becomes "Z:\work\WEX.gau". A path without a leading slash gets no drive,
    // only its slashes turned.
    std::string p = path;
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

int main(int argc, char** argv) {
    // Takes gtest's own options out of argv, so that the count below sees only the module's path.
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [gtest options] PATH-TO-WEX.gau\n", argv[0]);
        return 2;
    }
    const std::string path = windows_path(argv[1]);
    g_module = LoadLibraryA(path.c_str());
    // A failed load does not end the program: SetUp reports the stored text in each Module test,
    // while the stack check and formatter tests need no module and still run.
    if (g_module == nullptr) {
        g_load_error = "LoadLibrary(" + path + ") failed, error " + std::to_string(GetLastError());
    } else {
        g_import_table = reinterpret_cast<unsigned char*>(GetProcAddress(g_module, "ImportTable"));
        g_linkage = reinterpret_cast<const unsigned char*>(GetProcAddress(g_module, "Linkage"));
        if (g_import_table == nullptr || g_linkage == nullptr) {
            g_load_error = "WEX.gau does not export ImportTable and Linkage by name";
            // Cleared so that SetUp, which looks only at this handle, stops the Module tests when
            // an export is missing.
            g_module = nullptr;
        } else {
            // As loaded, then our services, before anything in the module runs.
            std::memcpy(g_import_table_as_loaded, g_import_table, sizeof g_import_table_as_loaded);
            // Both tables are filled before the first one is installed, so the module never sees a
            // half-filled one and a test can switch to the second at will.
            Recorder<1>::fill(g_services_1);
            Recorder<2>::fill(g_services_2);
            install_services(g_services_1);
        }
    }
    return RUN_ALL_TESTS();
}
