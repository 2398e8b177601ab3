// The driver's text routines, in the probe module's copy: numbers read from
// texts, numbers formatted into texts, and the texts built in send_buf.
#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "pixplat/api.h"
#include "testdir.h"

namespace {

// Loads the probe module afresh for each test and looks its routines up by name. The signatures of
// the pointer members are written by hand, and the cast from GetProcAddress checks nothing, so a
// changed export must be changed here too.
class TextRoutines : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        lib_ = LoadLibrary("drvprobe.sdv");
        // A value below 32 is an error code, not a module. The failed assertion leaves SetUp, and
        // the test body is then skipped.
        ASSERT_GE(lib_, 32);
        Get(myatoi, "myatoi");
        Get(myatopd, "myatopd");
        Get(pdtos, "pdtos");
        Get(lstrspn, "lstrspn");
        Get(repoint, "repoint");
        Get(TranslateN, "TranslateN");
        Get(sint, "sint");
        Get(sintp, "sintp");
        Get(sint2, "sint2");
        Get(sint3p, "sint3p");
        Get(send_buf, "ProbeSendBuf");
    }
    void TearDown() override {
        // TearDown runs even after SetUp has stopped early, when lib_ may hold an error code that
        // must not be freed.
        if (lib_ >= 32)
            FreeLibrary(lib_);
        TestDir::TearDown();
    }
    // F is deduced as the function type of the pointer passed in. The assertion returns from Get
    // alone, so SetUp goes on and reports every missing name in one run.
    template <typename F> void Get(F*& f, const char* name) {
        f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        ASSERT_NE(f, nullptr) << name;
    }

    HINSTANCE lib_ = 0;
    int16_t (*myatoi)(const char*) = nullptr;
    double (*myatopd)(const char*) = nullptr;
    int (*pdtos)(double, int, char*, size_t) = nullptr;
    int (*lstrspn)(const char*, const char*) = nullptr;
    const char* (*repoint)(const char*) = nullptr;
    void (*TranslateN)(const char*, int16_t*, int16_t*) = nullptr;
    char* (*sint)(const char*, long) = nullptr;
    char* (*sintp)(const char*, long, const char*) = nullptr;
    char* (*sint2)(const char*, long, const char*, long) = nullptr;
    char* (*sint3p)(const char*, long, const char*, long, const char*, long, const char*) = nullptr;
    const char* (*send_buf)() = nullptr;
};

TEST_F(TextRoutines, MyatoiReadsEveryCharacterAsADigit) {
    struct Case {
        const char* text;
        int16_t value;
    };
    // A minus is a sign only at the front: "1-" gives 1 * 10 + 13 = 23, while "12a" gives 100 + 20
    // + 1 = 121. The wrapped case is 40000 - 65536 = -25536.
    const Case cases[] = {
        {"0", 0},           {"128", 128},      {"-5", -5}, {"007", 7}, {"", 0},
        {"-", 0},           {"12a", 121},      // 'a' AND 0x0F is 1
        {" 5", 5},                             // ' ' AND 0x0F is 0
        {"1-", 23},                            // '-' AND 0x0F is 13, in the tens
        {"32767", 32767},   {"40000", -25536}, // wraps to 16 bits
        {"-32768", -32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(myatoi(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(TextRoutines, MyatopdWeighsDigitsAroundThePoint) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1.5", 1.5},   {"12.25", 12.25}, {"3", 3.0}, {".5", 0.5},
        {"0.05", 0.05}, {"100.", 100.0},  {"", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(myatopd(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(TextRoutines, PdtosFormatsAFixedCountOfDecimals) {
    struct Case {
        double value;
        int digits;
        size_t size;
        const char* text;
    };
    // The size counts the terminator: "1.50" needs 5 bytes, so 5 is enough, while 4 gives an empty
    // text and a result of 0.
    const Case cases[] = {
        {1.5, 2, 16, "1.50"}, {0.05, 2, 16, "0.05"}, {-2.5, 1, 16, "-2.5"},
        {3.0, 0, 16, "3"},    {0.45, 2, 16, "0.45"}, {12345.678, 2, 16, "12345.68"},
        {1.5, 2, 5, "1.50"},  {1.5, 2, 4, ""}, // does not fit with its terminator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The old contents show that the empty result is really written, not just left over.
        char buf[16] = "garbage";
        EXPECT_EQ(pdtos(c.value, c.digits, buf, c.size), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buf, c.text);
    }
}

TEST_F(TextRoutines, LeadingCharactersAndZeros) {
    struct Span {
        const char* text;
        const char* allowed;
        int count;
    };
    const Span spans[] = {
        {"123abc", "0123456789", 3},
        {"-5", "0123456789-", 2},
        {"a1", "0123456789", 0},
        {"", "0123456789", 0},
        {"12", "", 0},
    };
    for (const Span& s : spans)
        EXPECT_EQ(lstrspn(s.text, s.allowed), s.count) << s.text;

    // Only zeros at the front are skipped, up to the end of the text if need be; the zeros inside
    // "105" stay.
    const std::pair<const char*, const char*> points[] = {
        {"00200", "200"}, {"000", ""}, {"105", "105"}, {"", ""}, {"0.5", ".5"},
    };
    for (const auto& [text, rest] : points)
        EXPECT_STREQ(repoint(text), rest) << text;
}

TEST_F(TextRoutines, TranslateNReadsTwoFiveCharacterNumbers) {
    struct Case {
        const char* text;
        int16_t first, second;
    };
    // The fields lie at fixed places: characters 0 to 4, one separator of either kind shown, then
    // characters 6 to 10.
    const Case cases[] = {
        {"00200 00320", 200, 320},
        {"00000 00001", 0, 1},
        {"12345,23456", 12345, 23456},
        {"00800 01280 extra", 800, 1280}, // only the two fields count
        {"00050", 50, 0},                 // a field the text does not reach
        {"0005", 5, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 proves that a missing field is set to 0 and not left alone.
        int16_t first = -1, second = -1;
        TranslateN(c.text, &first, &second);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST_F(TextRoutines, TextsWithNumbersAreBuiltInSendBuf) {
    EXPECT_STREQ(sint("Colors ", 256), "Colors 256");
    EXPECT_STREQ(sint("", -7), "-7");
    EXPECT_STREQ(sintp(" Width ", 200, " Pixels "), " Width 200 Pixels ");
    EXPECT_STREQ(sint2("x=", 1, " y=", -2), "x=1 y=-2");
    EXPECT_STREQ(sint3p("a", 1, "b", 2, "c", 3, "d"), "a1b2c3d");
    // Compares pointers, not texts: the result is the shared buffer, so it lasts only until the
    // next text is built there.
    EXPECT_EQ(sint("x", 1), send_buf());

    // A text that lies in send_buf itself.
    sint("Lines ", 12);
    EXPECT_STREQ(sintp(send_buf(), 34, " done"), "Lines 1234 done");

    // A text longer than send_buf is cut at its size.
    const std::string long_text(300, 'x');
    // Of the 300 characters 255 remain, with one byte for the terminator; the number 5 is lost.
    const std::string built = sint(long_text.c_str(), 5);
    EXPECT_EQ(built, std::string(255, 'x'));
}

} // namespace
