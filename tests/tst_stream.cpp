// The component stream: value encodings byte for byte (integers, 80-bit
// floats, texts, identifiers, sets), the object record and its storage rules
// on the rectangle's property table, every reading failure with its exact
// message, the reader's object handling (loading mark, Loaded calls,
// references, method hook, flags, partial failure) and write-read-write round
// trips.
#include "document/Cp1252.h"
#include "document/Extended80.h"
#include "document/StreamError.h"
#include "document/TReader.h"
#include "document/TWriter.h"
#include "StreamTestObjects.h"
#include "TestSupport.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace qm;
using namespace streamtest;

namespace {

// Puts one length byte before the text, the form the stream uses for names and paths. Nothing
// checks the size, so s may hold at most 255 bytes; with 256 the length byte would wrap to 0.
QByteArray Short(const QByteArray& s)
{
    return char(s.size()) + s;
}

// A property entry: the path as a short text, then the value bytes.
QByteArray Entry(const QByteArray& path, const QByteArray& value)
{
    return Short(path) + value;
}

// Builds the long form of an identifier, tag 07 and a short text. It does not shorten False, True
// or nil to their one-byte tags as PutIdent does, so expected bytes for those three must be
// spelled as 08, 09 and 0D.
QByteArray Ident(const QByteArray& s)
{
    return '\x07' + Short(s);
}

// Builds the one-byte integer form. v must lie in -128..127, because the cast keeps the low byte
// alone; Int8(-13) gives 02 F3. Larger values in the tests are spelled out in hex with tag 03 or
// 04.
QByteArray Int8(int v)
{
    return QByteArray("\x02", 1) + char(v);
}

// Joins the parts of one object record. In the default tail the first null ends the property
// entries and the second ends the list of child records, so a caller can pass another tail to
// place something between the two.
QByteArray Record(const QByteArray& cls, const QByteArray& name, const QByteArray& entries,
                  const QByteArray& tail = QByteArray("\0\0", 2))
{
    return "TPF0" + Short(cls) + Short(name) + entries + tail;
}

// Takes the ten bytes of an extended value in stream order, lowest mantissa byte first and sign
// with exponent last, and puts the float tag 05 before them.
QByteArray Ext(const char* hex)
{
    return '\x05' + QByteArray::fromHex(hex);
}

// Gives put a writer on a fresh buffer, so the result holds exactly the bytes of that one call and
// can be compared as a whole.
QByteArray Written(const std::function<void(TWriter&)>& put)
{
    QByteArray out;
    TWriter w(out);
    put(w);
    return out;
}

QByteArray WriteObject(const TStreamable& o)
{
    return Written([&](TWriter& w) { w.PutComponent(o); });
}

// Reads the root records of bytes (a null tag is appended) into owner.
QString ReadInto(const QByteArray& bytes, TComponent& owner,
                 std::vector<TGraphicControl*>* objects = nullptr,
                 const TReader::TMethodHook& methods = {})
{
    // The added null stands where the next record's signature would begin, which lets
    // TakeComponents stop after the last record. Truncation tests must count it as one more
    // readable byte.
    const QByteArray stream = bytes + '\0';
    TReader r(stream, &TestRegistry());
    if (methods)
        r.SetMethodHook(methods);
    // An empty result means success. When a stream error is thrown, the assignment to objects is
    // skipped, so the caller's list keeps its former content. An exception of another type is not
    // caught here and ends the test as a failure.
    try {
        auto read = r.TakeComponents(&owner, nullptr);
        if (objects)
            *objects = read;
    } catch (const EStreamError& e) {
        return e.Message();
    }
    return QString();
}

// Writes just the tag 0A and the length, lowest byte first; the caller appends the data. Keeping
// them apart lets the failure tests announce a length that does not match what follows.
// BigBinary(18) gives 0A 12 00 00 00.
QByteArray BigBinary(quint32 length)
{
    QByteArray b("\x0A");
    for (int i = 0; i < 4; ++i)
        b.append(char((length >> (8 * i)) & 0xFF));
    return b;
}

// Lowest byte first, as for the lengths inside picture and bitmap data: 58 gives 3A 00 00 00.
QByteArray LE32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// Floats are compared through their bits, because QCOMPARE on doubles allows a small difference
// and an ordinary comparison takes 0.0 and -0.0 for equal.
quint64 Bits(double d)
{
    return std::bit_cast<quint64>(d);
}

// Fills bytes 0 to 7 with the mantissa, lowest first, and bytes 8 and 9 with sign and exponent.
// The mantissa includes its leading 1 bit, and the exponent is biased by 16383, so
// 0x8000000000000000 with 0x3FFF is 1.0.
TExtended MakeExtended(quint64 mantissa, quint16 se)
{
    TExtended e{};
    for (int i = 0; i < 8; ++i)
        e[std::size_t(i)] = std::uint8_t(mantissa >> (8 * i));
    e[8] = std::uint8_t(se & 0xFF);
    e[9] = std::uint8_t(se >> 8);
    return e;
}

} // namespace

class TestStream : public QObject
{
    Q_OBJECT
private slots:
    // ---- 80-bit extended ------------------------------------------------

    void extendedExamples_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1.0") << 1.0 << QByteArray::fromHex("0000000000000080FF3F");
        // 8.5 is 1.0625 x 2^3. The mantissa 1.0001 in binary gives the top byte 88, and the
        // exponent 16383 + 3 is 0x4002, stored as 02 40.
        QTest::newRow("8.5") << 8.5 << QByteArray::fromHex("00000000000000880240");
        // A float has 24 significant bits, so after widening just three mantissa bytes are filled
        // and the five low ones stay zero. Rounding the decimal 2.65 again as a double would fill
        // them.
        QTest::newRow("float 2.65") << double(2.65f) << QByteArray::fromHex("00000000009A99A90040");
        QTest::newRow("zero") << 0.0 << QByteArray(10, '\0');
        // The sign is the top bit of the last byte: the exponent 0x4000 for 2 becomes 0xC000,
        // while the mantissa is that of a positive number.
        QTest::newRow("-2") << -2.0 << QByteArray::fromHex("000000000000008000C0");
        // A double denormal is a normal number in the wider format, so its single bit must be
        // shifted up to the leading position. The value 2^-1074 gets the exponent 16383 - 1074 =
        // 15309, which is 0x3BCD.
        QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min()
                                           << QByteArray::fromHex("0000000000000080CD3B");
        // The 53 one bits of the double fill the top of the 64-bit mantissa and leave 11 zero
        // bits, hence F8 and 00 at the low end. The exponent is 16383 + 1023 = 0x43FE.
        QTest::newRow("largest double") << DBL_MAX << QByteArray::fromHex("00F8FFFFFFFFFFFFFE43");
    }
    void extendedExamples()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, bytes);
        const TExtended e = DoubleToExtended(value);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(e.data()), 10), bytes);
        // PutFloat must keep the ten-byte form even for whole numbers such as -2.0 and for zero;
        // leaving out a zero is a decision of the property storage rules, not of the value
        // encoding.
        QCOMPARE(Written([&](TWriter& w) { w.PutFloat(value); }), '\x05' + bytes);
    }

    void extendedRoundTrip_data()
    {
        QTest::addColumn<double>("value");
        const double dmin = std::numeric_limits<double>::denorm_min();
        // Differs from plain zero in the sign bit alone, so the row passes only if both
        // conversions carry the sign of a zero.
        QTest::newRow("minus zero") << -0.0;
        QTest::newRow("smallest denormal") << dmin;
        QTest::newRow("negative denormal") << -3 * dmin;
        // All 52 fraction bits are set and there is no hidden 1 bit, so this row shows a bit lost
        // while a denormal is shifted into place and back.
        QTest::newRow("largest denormal") << DBL_MIN - dmin;
        QTest::newRow("smallest normal") << DBL_MIN;
        QTest::newRow("largest") << DBL_MAX;
        QTest::newRow("negative largest") << -DBL_MAX;
        QTest::newRow("pi") << M_PI;
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e-300") << -1e-300;
        // Has just the lowest of the 53 significant bits set beside the leading one, and so fails
        // if a conversion passes through a narrower type.
        QTest::newRow("one ulp above 1") << std::nextafter(1.0, 2.0);
        QTest::newRow("float min") << double(FLT_MIN);
        QTest::newRow("float denormal") << double(std::numeric_limits<float>::denorm_min());
        QTest::newRow("float max") << double(FLT_MAX);
        QTest::newRow("float 0.188") << double(0.188f);
        QTest::newRow("float 1.01") << double(1.01f);
        QTest::newRow("double 0.1") << 0.1;
    }
    void extendedRoundTrip()
    {
        QFETCH(double, value);
        // Each double fits exactly into the 64-bit mantissa and the wider exponent, so no rounding
        // is allowed on this way and the result must match bit for bit.
        const std::optional<double> back = ExtendedToDouble(DoubleToExtended(value));
        QVERIFY(back.has_value());
        QCOMPARE(Bits(*back), Bits(value));
    }

    // Reading rounds to the nearest double, ties to even; values with no
    // finite double fail.
    void extendedReading_data()
    {
        QTest::addColumn<quint64>("mantissa");
        QTest::addColumn<int>("signExponent");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint64>("bits");
        const quint64 one = Bits(1.0);
        // A double keeps 53 of the 64 mantissa bits, so the low 11 bits decide the rounding and
        // 0x400 in them is exactly half. Here the kept part ends in 0, which is even, and the tie
        // goes down.
        QTest::newRow("half ulp, even: down")
            << Q_UINT64_C(0x8000000000000400) << 0x3FFF << true << one;
        // 0xC00 is a kept bit (0x800) plus exactly half (0x400). The kept part is odd, so the tie
        // goes up from one + 1 to one + 2.
        QTest::newRow("half ulp, odd: up")
            << Q_UINT64_C(0x8000000000000C00) << 0x3FFF << true << one + 2;
        QTest::newRow("above half: up")
            << Q_UINT64_C(0x8000000000000401) << 0x3FFF << true << one + 1;
        QTest::newRow("below half: down")
            << Q_UINT64_C(0x80000000000003FF) << 0x3FFF << true << one;
        // All 53 kept bits are set and the tie goes up, so the carry runs out of the mantissa. It
        // must raise the exponent, giving 2.0, rather than be dropped.
        QTest::newRow("carry to 2")
            << Q_UINT64_C(0xFFFFFFFFFFFFFC00) << 0x3FFF << true << Bits(2.0);
        // Rounding works on the magnitude. The bit pattern of a negative double also grows with
        // its magnitude, so adding 1 to the bits of -1.0 means the next double further from zero.
        QTest::newRow("negative") << Q_UINT64_C(0x8000000000000401) << 0xBFFF << true
                                  << (Bits(-1.0) + 1);
        QTest::newRow("largest double")
            << Q_UINT64_C(0xFFFFFFFFFFFFF800) << 0x43FE << true << Bits(DBL_MAX);
        // The same mantissa as in the carry row, now at the largest exponent: the carry leads to
        // 2^1024, so the range must be checked after rounding and not just on the exponent read.
        // The bits column is not looked at when ok is false.
        QTest::newRow("rounds past largest")
            << Q_UINT64_C(0xFFFFFFFFFFFFFC00) << 0x43FE << false << quint64(0);
        QTest::newRow("2^1024") << Q_UINT64_C(0x8000000000000000) << 0x43FF << false << quint64(0);
        QTest::newRow("infinity") << Q_UINT64_C(0x8000000000000000) << 0x7FFF << false
                                  << quint64(0);
        QTest::newRow("NaN") << Q_UINT64_C(0xC000000000000000) << 0x7FFF << false << quint64(0);
        // The exponent is not zero but the leading mantissa bit is clear. Arithmetically this
        // would be 0.5, yet it is not a valid encoding and must give no value.
        QTest::newRow("unnormal") << Q_UINT64_C(0x4000000000000000) << 0x3FFF << false
                                  << quint64(0);
        // Exponent 0 lies far below the smallest double, so the value becomes zero. This counts as
        // a successful reading, unlike overflow, and the next row shows that the sign is kept.
        QTest::newRow("extended denormal") << quint64(1) << 0x0000 << true << quint64(0);
        QTest::newRow("negative extended denormal") << quint64(1) << 0x8000 << true << Bits(-0.0);
        // Results in the double denormal range.
        QTest::newRow("2^-1074") << Q_UINT64_C(0x8000000000000000) << (16383 - 1074) << true
                                 << quint64(1);
        // 2^-1075 lies exactly between 0 and the smallest denormal. Zero is the even neighbour, so
        // the tie goes down; the next row sets one more mantissa bit, passes the half and gives 1.
        QTest::newRow("2^-1075 tie to 0")
            << Q_UINT64_C(0x8000000000000000) << (16383 - 1075) << true << quint64(0);
        QTest::newRow("above 2^-1075")
            << Q_UINT64_C(0x8000000000000001) << (16383 - 1075) << true << quint64(1);
        // The value is 1.5 steps of 2^-1074, halfway between 1 and 2 steps, and the even neighbour
        // is 2. In this range the number of dropped bits depends on the exponent and is no longer
        // 11.
        QTest::newRow("1.5 x 2^-1074 tie up to 2")
            << Q_UINT64_C(0xC000000000000000) << (16383 - 1074) << true << quint64(2);
        // With all mantissa bits set the value is just under 2^-1075, less than half a step, and
        // so becomes 0. Rounding first to 53 bits and then to the denormal step would wrongly
        // reach the tie.
        QTest::newRow("2^-1076") << Q_UINT64_C(0xFFFFFFFFFFFFFFFF) << (16383 - 1076) << true
                                 << quint64(0);
        // The value lies half a step below the smallest normal double. Its lower neighbour, the
        // largest denormal, is odd, so the tie goes up and the carry turns a denormal into a
        // normal number.
        QTest::newRow("to smallest normal")
            << Q_UINT64_C(0xFFFFFFFFFFFFF800) << (16383 - 1023) << true << Bits(DBL_MIN);
        // Here the 52 one bits fit the denormal exactly, so nothing is rounded and the result is
        // the largest denormal, one step below DBL_MIN.
        QTest::newRow("denormal keeps bits")
            << Q_UINT64_C(0xFFFFFFFFFFFFF000) << (16383 - 1023) << true << (Bits(DBL_MIN) - 1);
    }
    void extendedReading()
    {
        QFETCH(quint64, mantissa);
        QFETCH(int, signExponent);
        QFETCH(bool, ok);
        QFETCH(quint64, bits);
        const std::optional<double> v =
            ExtendedToDouble(MakeExtended(mantissa, quint16(signExponent)));
        // QCOMPARE leaves the function when it fails, so below this line v is known to hold a
        // value whenever ok is true and may be dereferenced.
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(Bits(*v), bits);
    }

    // ---- Values -----------------------------------------------------------

    void integers_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("bytes");
        // The writer picks the narrowest signed form that holds the value: tag 02 with one byte,
        // 03 with two, 04 with four, lowest byte first. The rows stand on both sides of each
        // limit.
        QTest::newRow("100") << 100 << QByteArray::fromHex("0264");
        QTest::newRow("-2") << -2 << QByteArray::fromHex("02FE");
        // 200 would fit an unsigned byte, but C8 read back as a signed one would be -56, so two
        // bytes are needed.
        QTest::newRow("200") << 200 << QByteArray::fromHex("03C800");
        QTest::newRow("40000") << 40000 << QByteArray::fromHex("04409C0000");
        QTest::newRow("-128") << -128 << QByteArray::fromHex("0280");
        // -129 is FF7F in 16 bits and is stored as 7F FF; the sign must be restored from the
        // second byte when it is read.
        QTest::newRow("-129") << -129 << QByteArray::fromHex("037FFF");
        QTest::newRow("127") << 127 << QByteArray::fromHex("027F");
        QTest::newRow("128") << 128 << QByteArray::fromHex("038000");
        QTest::newRow("-32768") << -32768 << QByteArray::fromHex("030080");
        QTest::newRow("-32769") << -32769 << QByteArray::fromHex("04FF7FFFFF");
        QTest::newRow("32768") << 32768 << QByteArray::fromHex("0400800000");
        QTest::newRow("min") << std::numeric_limits<int>::min()
                             << QByteArray::fromHex("0400000080");
        QTest::newRow("max") << std::numeric_limits<int>::max()
                             << QByteArray::fromHex("04FFFFFF7F");
    }
    void integers()
    {
        QFETCH(int, value);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Written([&](TWriter& w) { w.PutInteger(value); }), bytes);
        TReader r(bytes);
        QCOMPARE(r.TakeInteger(), value);
        QCOMPARE(r.BytesLeft(), 0);
        // An integer is also a float value.
        TReader f(bytes);
        // Needs a reader of its own, since r has used up the bytes. TakeFloat accepts the integer
        // tags too, and every int fits a double exactly, so the comparison may be exact.
        QCOMPARE(f.TakeFloat(), double(value));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("empty") << QString() << QByteArray::fromHex("0600") << QString();
        QTest::newRow("255") << QString(255, 'x') << ("\x06\xFF" + QByteArray(255, 'x'))
                             << QString(255, 'x');
        QTest::newRow("256") << QString(256, 'y')
                             << (QByteArray::fromHex("0C00010000") + QByteArray(256, 'y'))
                             << QString(256, 'y');
        QTest::newRow("cp1252 table")
            << QString::fromUtf8("€ŠžŸ—é") << QByteArray::fromHex("0606808A9E9F97E9")
            << QString::fromUtf8("€ŠžŸ—é");
        // What Windows-1252 cannot hold: tag 20, a 4-byte length, UTF-8.
        QTest::newRow("beyond Windows-1252")
            << QString::fromUtf8("a日😀b")
            << (QByteArray::fromHex("140900000061") + "\xE6\x97\xA5\xF0\x9F\x98\x80" + "b")
            << QString::fromUtf8("a日😀b");
        QTest::newRow("one Greek letter among Windows-1252")
            << QString::fromUtf8("Café Ω") << QByteArray::fromHex("1408000000436166C3A920CEA9")
            << QString::fromUtf8("Café Ω");
        QTest::newRow("long, beyond Windows-1252")
            << QString(300, QChar(0x0416))
            << (QByteArray::fromHex("1458020000") + QString(300, QChar(0x0416)).toUtf8())
            << QString(300, QChar(0x0416));
        QTest::newRow("unassigned byte kept")
            << QString(QChar(0x81)) << QByteArray::fromHex("060181") << QString(QChar(0x81));
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QCOMPARE(Written([&](TWriter& w) { w.PutString(text); }), bytes);
        TReader r(bytes);
        QCOMPARE(r.TakeString(), readBack);
        QCOMPARE(r.BytesLeft(), 0);
    }

    // Other writers of the stream give texts as UTF-16 (tag 18: a count of
    // code units) or UTF-8 (tag 20); both read wherever a text is read.
    void textsOfOtherWriters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-16") << QByteArray::fromHex("1204000000610095033DD800DE")
                                << QString::fromUtf8("aΕ😀");
        QTest::newRow("UTF-16, empty") << QByteArray::fromHex("1200000000") << QString();
        QTest::newRow("UTF-8, Windows-1252 letters only")
            << QByteArray::fromHex("1403000000C3A978") << QString::fromUtf8("éx");
        QTest::newRow("UTF-8, empty") << QByteArray::fromHex("1400000000") << QString();
    }
    void textsOfOtherWriters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        TReader r(bytes);
        QCOMPARE(r.TakeString(), text);
        QCOMPARE(r.BytesLeft(), 0);
        // In an object: a caption and a line of a list.
        TComponent owner;
        std::vector<TGraphicControl*> read;
        QCOMPARE(ReadInto(Record("TTestAllKinds", "K",
                                 Entry("Caption", bytes) +
                                     Entry("Items.Strings", '\x01' + bytes + bytes + '\0')),
                          owner, &read),
                 QString());
        QCOMPARE(int(read.size()), 1);
        auto* k = dynamic_cast<TTestAllKinds*>(read.front());
        QVERIFY(k);
        QCOMPARE(k->Caption(), text);
        QCOMPARE(k->Items().Lines(), (QStringList{text, text}));
    }

    // Holds only if FromCp1252 gives each of the 256 bytes a character of its own, including the
    // unassigned ones. Without that, a text read from a stream could change when it is written
    // again.
    void everyByteSurvivesText()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(ToCp1252(FromCp1252(all)), all);
    }

    // PutShortText writes no tag, just the length byte and the text. It has no longer form to
    // change to, so 300 characters are cut to 255 instead of letting the length wrap.
    void shortTextIsCut()
    {
        const QByteArray out = Written([](TWriter& w) { w.PutShortText(QString(300, 'z')); });
        QCOMPARE(out, "\xFF" + QByteArray(255, 'z'));
    }

    void identifiers_data()
    {
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // The three words False, True and nil have one-byte tags of their own and are recognised
        // in any case. The spelling is therefore not stored, and reading gives back a fixed one:
        // tRUE returns as True.
        QTest::newRow("False") << "False" << QByteArray("\x08") << "False";
        QTest::newRow("true any case") << "tRUE" << QByteArray("\x09") << "True";
        QTest::newRow("NIL") << "NIL" << QByteArray("\x0D") << "nil";
        QTest::newRow("clRed") << "clRed" << Ident("clRed") << "clRed";
        // Only the whole word may match; comparing just the start would write the tag for False
        // here and lose the rest.
        QTest::newRow("Falsehood") << "Falsehood" << Ident("Falsehood") << "Falsehood";
    }
    void identifiers()
    {
        QFETCH(QString, ident);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QCOMPARE(Written([&](TWriter& w) { w.PutIdent(ident); }), bytes);
        TReader r(bytes);
        QCOMPARE(r.TakeIdent(), readBack);
    }

    void binaryAndLists()
    {
        const QByteArray out = Written([](TWriter& w) {
            w.PutListBegin();
            w.PutBinary(QByteArray("ab"));
            w.PutListEnd();
        });
        QCOMPARE(out, QByteArray::fromHex("010A020000006162") + '\0');
        TReader r(out);
        r.TakeListBegin();
        // AtListEnd and PeekTag must look without consuming: TakeBinary still has to find its tag
        // after the peek, and TakeListEnd still has to find the closing null.
        QVERIFY(!r.AtListEnd());
        QCOMPARE(r.PeekTag(), TValueType::ValueBinary);
        QCOMPARE(r.TakeBinary(), QByteArray("ab"));
        QVERIFY(r.AtListEnd());
        r.TakeListEnd();
        QCOMPARE(r.BytesLeft(), 0);
    }

    // ---- Object records and storage rules ----------------------------------

    void rectangleExample_data()
    {
        QTest::addColumn<bool>("redBrush");
        QTest::addColumn<QByteArray>("bytes");
        // Tag, Cursor, Hint and the brush colour keep their defaults here and so have no entry.
        // Transparent has one although it is False, since it has no default to be compared with.
        const QByteArray head = Entry("Left", Int8(10)) + Entry("Top", Int8(20)) +
                                Entry("Width", Int8(100)) + Entry("Height", Int8(50)) +
                                Entry("Transparent", "\x08");
        QTest::newRow("default brush") << false << Record("TGLabelShapes", "Special1", head);
        QTest::newRow("red brush")
            << true
            << Record("TGLabelShapes", "Special1", head + Entry("Brush.Color", Ident("clRed")));
    }
    void rectangleExample()
    {
        QFETCH(bool, redBrush);
        QFETCH(QByteArray, bytes);
        TComponent owner;
        auto* shape = new TTestShapes(&owner);
        shape->SetName("Special1");
        shape->SetBounds(10, 20, 100, 50);
        if (redBrush)
            shape->Brush().SetColor(clRed);
        QCOMPARE(WriteObject(*shape), bytes);
        // The literal example, byte for byte.
        if (!redBrush)
            QCOMPARE(
                bytes.left(24).toHex(' '),
                QByteArray(
                    "54 50 46 30 0d 54 47 4c 61 62 65 6c 53 68 61 70 65 73 08 53 70 65 63 69"));

        // A second owner is used because a name may occur once per owner, and Special1 is already
        // taken in the first.
        TComponent target;
        std::vector<TGraphicControl*> read;
        QCOMPARE(ReadInto(bytes, target, &read), QString());
        QCOMPARE(int(read.size()), 1);
        // The stream names the class TGLabelShapes; the cast shows that the registry created the
        // C++ class registered under that name, not just some graphic control.
        auto* back = dynamic_cast<TTestShapes*>(read[0]);
        QVERIFY(back);
        QCOMPARE(back->Name(), QStringLiteral("Special1"));
        QCOMPARE(back->BoundsRect(), QRect(10, 20, 100, 50));
        // In the first row the stream has no Brush.Color, so the white seen here is the value the
        // new object starts with. A default that is left out on writing must equal this starting
        // value.
        QCOMPARE(back->Brush().Color(), redBrush ? clRed : clWhite);
        QCOMPARE(back->Owner(), &target);
    }

    // The setters are called in another order than the entries are expected in, which shows that
    // the order in the stream comes from the property table and not from the calls.
    void baseOrder()
    {
        TComponent owner;
        auto* s = new TTestShapes(&owner);
        s->SetName("S");
        s->SetHint("h");
        s->SetCursorValue(crCross);
        s->SetTagValue(300);
        s->SetBounds(-1, 2, 3, 4);
        s->SetTransparent(true);
        // 300 is 0x012C and does not fit one byte, so Tag is stored as 03 2C 01.
        const QByteArray entries = Entry("Tag", QByteArray::fromHex("032C01")) +
                                   Entry("Left", Int8(-1)) + Entry("Top", Int8(2)) +
                                   Entry("Width", Int8(3)) + Entry("Height", Int8(4)) +
                                   Entry("Cursor", Ident("crCross")) + Entry("Hint", "\x06\x01h") +
                                   Entry("Transparent", "\x09") +
                                   // a transparent shape's brush is clear
                                   Entry("Brush.Style", Ident("bsClear"));
        QCOMPARE(WriteObject(*s).toHex(' '), Record("TGLabelShapes", "S", entries).toHex(' '));
    }

    // Which entries the storage rules write: present must appear, absent
    // (a path) must not.
    void storageRules_data()
    {
        // The change column selects a case in storageRules; 0 has no case there and leaves the
        // object at its defaults. A new number needs both a row here and a case in that switch.
        QTest::addColumn<int>("change");
        QTest::addColumn<QByteArray>("present");
        QTest::addColumn<QByteArray>("absent");
        const QByteArray none;
        QTest::newRow("default Tag not written") << 0 << none << Short("Tag");
        QTest::newRow("Tag") << 1 << Entry("Tag", Int8(7)) << none;
        QTest::newRow("default cursor not written") << 0 << none << Short("Cursor");
        QTest::newRow("named cursor") << 2 << Entry("Cursor", Ident("crArrow")) << none;
        QTest::newRow("unnamed cursor") << 3 << Entry("Cursor", Int8(5)) << none;
        QTest::newRow("empty text not written") << 0 << none << Short("Hint");
        QTest::newRow("text") << 4 << Entry("Hint", "\x06\x02hi") << none;
        QTest::newRow("colour without default always")
            << 0 << Entry("BackColor", Ident("clWhite")) << none;
        // 12345 is 0x3039 and has no colour name, so it is stored as a two-byte integer, 39 30.
        QTest::newRow("colour 12345")
            << 5 << Entry("BackColor", QByteArray::fromHex("033930")) << none;
        QTest::newRow("system colour") << 6 << Entry("BackColor", Ident("clWindow")) << none;
        QTest::newRow("default char not written") << 0 << none << Short("Letter");
        QTest::newRow("char") << 7 << Entry("Letter", "\x06\x01Z") << none;
        QTest::newRow("default set not written") << 0 << none << Short("Flags");
        // The members are set as fThree, fOne but must be written in the order of the enumeration.
        // Each is a short text, and an empty one, the single null, ends the set.
        QTest::newRow("set ascending")
            << 8 << Entry("Flags", "\x0B" + Short("fOne") + Short("fThree") + '\0') << none;
        QTest::newRow("float 0 not written") << 0 << none << Short("Ratio");
        QTest::newRow("float single") << 9 << Entry("Zoom", Ext("00000000000000C0FF3F")) << none;
        QTest::newRow("Boolean without default") << 0 << Entry("Hidden", "\x08") << none;
        // Hidden is set to True here and would have an entry like the row above; the condition
        // StoreHidden = false has to win over the value.
        QTest::newRow("storage condition false") << 10 << none << Short("Hidden");
        QTest::newRow("read-only never") << 0 << none << Short("Fixed");
        // The name stands in the record head and not among the entries. The search includes the
        // length byte 04, so Font.Name, where a dot stands before Name, does not match.
        QTest::newRow("Name never an entry") << 0 << none << Short("Name");
        QTest::newRow("empty string list") << 0 << none << Short("Items.Strings");
        // The size 7 is given because the bytes contain nulls that would end the literal early.
        // The second item is an empty text, 06 00, and must stay distinct from the lone 00 that
        // ends the list.
        QTest::newRow("string list") << 11
                                     << Entry("Items.Strings", QByteArray("\x01\x06\x01"
                                                                          "a"
                                                                          "\x06\x00\x00",
                                                                          7))
                                     << none;
        QTest::newRow("no handler") << 0 << none << Short("OnClick");
        QTest::newRow("handler") << 12 << Entry("OnClick", Ident("ShapeClick")) << none;
        QTest::newRow("no reference") << 0 << none << Short("Link");
    }
    void storageRules()
    {
        QFETCH(int, change);
        QFETCH(QByteArray, present);
        QFETCH(QByteArray, absent);
        TComponent owner;
        auto* o = new TTestAllKinds(&owner);
        o->SetName("Obj");
        // A new object starts with a Ratio of 7.5, as floatZeroLeavesInitialValue shows, so it
        // must be set to 0 here for the row that expects no Ratio entry.
        o->SetRatio(0);
        switch (change) {
        case 1:
            o->SetTagValue(7);
            break;
        case 2:
            o->SetCursorValue(crArrow);
            break;
        case 3:
            o->SetCursorValue(5);
            break;
        case 4:
            o->SetHint("hi");
            break;
        case 5:
            o->SetBackColor(12345);
            break;
        case 6:
            o->SetBackColor(clWindow);
            break;
        case 7:
            o->SetLetter('Z');
            break;
        case 8:
            o->SetFlags({TFlag::fThree, TFlag::fOne});
            break;
        case 9:
            o->SetZoom(1.5f);
            break;
        case 10:
            o->SetHidden(true);
            o->StoreHidden = false;
            break;
        case 11:
            o->Items().SetLines({"a", ""});
            break;
        case 12:
            o->SetOnClick("ShapeClick");
            break;
        }
        const QByteArray written = WriteObject(*o);
        if (!present.isEmpty())
            QVERIFY2(written.contains(present), written.toHex(' ').constData());
        if (!absent.isEmpty())
            QVERIFY2(!written.contains(absent), written.toHex(' ').constData());
    }

    void fontEntries()
    {
        TComponent owner;
        auto* o = new TTestAllKinds(&owner);
        o->SetRatio(0);
        TFont& f = o->Font();
        f.SetColor(clRed);
        f.SetHeight(-13);
        f.SetName("Arial");
        f.SetPitch(TFontPitch::fpFixed);
        f.SetStyle({TFontStyle::fsUnderline, TFontStyle::fsBold});
        // The entries are searched for as one piece, so the test also fails if their order changes
        // or another entry comes between them. The style members are again in enumeration order,
        // not in the order they were set.
        const QByteArray expected =
            Entry("Font.Color", Ident("clRed")) + Entry("Font.Height", Int8(-13)) +
            Entry("Font.Name", "\x06\x05"
                               "Arial") +
            Entry("Font.Pitch", Ident("fpFixed")) +
            Entry("Font.Style", "\x0B" + Short("fsBold") + Short("fsUnderline") + '\0');
        QVERIFY(WriteObject(*o).contains(expected));
        // Size is computed from Height and the screen density, so only Height is stored; a stored
        // Size could contradict it on a screen with another density.
        QVERIFY(!WriteObject(*o).contains("Font.Size"));
        // Style has no default, so even the empty set is written, as the tag 0B followed at once
        // by its end. This differs from Flags above, whose default value gets no entry.
        f.SetStyle({});
        QVERIFY(WriteObject(*o).contains(Entry("Font.Style", QByteArray("\x0B\x00", 2))));
    }

    void fontSizeFollowsHeight()
    {
        Screen().SetPixelsPerInch(96);
        TFont f;
        // The height is -(10 x 96 / 72) = -13.33, rounded to -13; back again, 13 x 72 / 96 = 9.75
        // is rounded to 10.
        f.SetSize(10);
        QCOMPARE(f.Height(), -13);
        QCOMPARE(f.Size(), 10);
        // The font keeps its height of -13 when the density changes, and Size is worked out anew
        // at each call. Setting 10 again at 120 gives -(10 x 120 / 72) = -16.67, so -17.
        Screen().SetPixelsPerInch(120);
        QCOMPARE(f.Size(), 8); // -MulDiv(-13, 72, 120) = 7.8, rounded
        f.SetSize(10);
        QCOMPARE(f.Height(), -17);
        // The screen is shared by all tests in the program, so the density of 120 must not remain
        // set for the ones that run later.
        Screen().SetPixelsPerInch(0);
    }

    void penAndBrushEntries()
    {
        TComponent owner;
        auto* s = new TTestShapes(&owner);
        s->Pen().SetColor(clBlue);
        s->Pen().SetMode(TPenMode::pmXor);
        s->Pen().SetStyle(TPenStyle::psDot);
        s->Pen().SetWidth(3);
        s->Brush().SetStyle(TBrushStyle::bsClear);
        s->SetRoundPerc(40);
        s->SetShape(stCircle);
        // Together with endsWith this fixes everything from Transparent to the closing nulls. The
        // brush colour keeps its default, so an entry for it, or any other unexpected one, would
        // break the match.
        const QByteArray tail =
            Entry("Brush.Style", Ident("bsClear")) + Entry("Pen.Color", Ident("clBlue")) +
            Entry("Pen.Mode", Ident("pmXor")) + Entry("Pen.Style", Ident("psDot")) +
            Entry("Pen.Width", Int8(3)) + Entry("RoundPerc", Int8(40)) +
            Entry("Shape", Ident("stCircle")) + QByteArray("\0\0", 2);
        QVERIFY(WriteObject(*s).endsWith(Entry("Transparent", "\x08") + tail));
    }

    void pictureAndBitmapData()
    {
        TComponent owner;
        auto* o = new TTestAllKinds(&owner);
        const QByteArray bmp = TinyBmp();
        o->Picture().SetBitmap(bmp);
        o->Image().SetData(bmp);
        const QByteArray written = WriteObject(*o);
        // A picture stores the class name of its graphic before the length and the bytes, since it
        // can hold several kinds; Image.Data below has no name. The outer binary length covers it
        // all: for 58 bitmap bytes, 8 + 4 + 58 = 70.
        const QByteArray pictureData = "\x07TBitmap" + LE32(quint32(bmp.size())) + bmp;
        QVERIFY(written.contains(
            Entry("Picture.Data", BigBinary(quint32(pictureData.size())) + pictureData)));
        const QByteArray imageData = LE32(quint32(bmp.size())) + bmp;
        QVERIFY(written.contains(
            Entry("Image.Data", BigBinary(quint32(imageData.size())) + imageData)));

        // A picture without a graphic and an empty bitmap write no entry.
        o->Picture().Clear();
        o->Image().Clear();
        QVERIFY(!WriteObject(*o).contains("Picture.Data"));
        QVERIFY(!WriteObject(*o).contains("Image.Data"));
    }

    void pictureKinds_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enhanced");
        // Builds the least that marks an enhanced metafile: a first 32-bit number of 1 and the
        // signature " EMF" at offset 40, within 100 bytes.
        QByteArray emf(100, '\0');
        emf[0] = 1;
        emf.replace(40, 4, " EMF");
        QByteArray wmf = QByteArray::fromHex("D7CDC69A") + QByteArray(30, '\x01');
        QTest::newRow("bitmap") << ("\x07TBitmap" + LE32(58) + TinyBmp())
                                << int(TGraphicKind::Bitmap) << false;
        // A length of 0 still makes the picture a bitmap, although there are no bytes, and it is
        // written back in the same form.
        QTest::newRow("empty bitmap")
            << ("\x07TBitmap" + LE32(0)) << int(TGraphicKind::Bitmap) << false;
        QTest::newRow("enhanced metafile")
            << ("\x09TMetafile" + LE32(100) + emf) << int(TGraphicKind::Metafile) << true;
        QTest::newRow("placeable metafile") << ("\x09TMetafile" + LE32(quint32(wmf.size())) + wmf)
                                            << int(TGraphicKind::Metafile) << false;
        // Has both marks of an enhanced metafile but just 88 bytes, so the size is part of the
        // decision and the data counts as the older kind.
        QTest::newRow("88-byte EMF-like is WMF")
            << ("\x09TMetafile" + LE32(88) + emf.left(88)) << int(TGraphicKind::Metafile) << false;
        QTest::newRow("icon") << ("\x05TIcon" + LE32(3) + "ico") << int(TGraphicKind::Icon)
                              << false;
        // These leave the picture as it was: the icon read before them.
        QTest::newRow("unknown class keeps picture")
            << ("\x05TJpeg" + LE32(3) + "jpg") << int(TGraphicKind::Icon) << false;
        // Graphic class names need the exact case, unlike the component classes, property paths
        // and identifiers of the stream, which identifiersReadWithoutCase shows to be matched in
        // any case.
        QTest::newRow("class names compare exactly")
            << ("\x07tbitmap" + LE32(0)) << int(TGraphicKind::Icon) << false;
        QTest::newRow("empty class name")
            << QByteArray(1, '\0') << int(TGraphicKind::Icon) << false;
    }
    void pictureKinds()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, kind);
        QFETCH(bool, enhanced);
        // Every record holds an icon entry first and the row's payload second, both for
        // Picture.Data. A known payload must replace the icon; for an ignored one the icon must
        // still be there afterwards.
        const QByteArray icon = "\x05TIcon" + LE32(1) + "i";
        const QByteArray bytes =
            Record("TTestAllKinds", "P",
                   Entry("Picture.Data", BigBinary(quint32(icon.size())) + icon) +
                       Entry("Picture.Data", BigBinary(quint32(payload.size())) + payload));
        TComponent owner;
        std::vector<TGraphicControl*> read;
        QCOMPARE(ReadInto(bytes, owner, &read), QString());
        auto* o = static_cast<TTestAllKinds*>(read.at(0));
        QCOMPARE(int(o->Picture().Kind()), kind);
        QCOMPARE(o->Picture().IsEnhanced(), enhanced);
        // What was read is written back byte for byte.
        const bool kept = kind == int(TGraphicKind::Icon) && !payload.startsWith("\x05TIcon");
        // The kind alone cannot tell which bytes to expect, because the icon row also ends as an
        // icon. The start of the payload separates a second icon that was read from a payload that
        // was skipped.
        const QByteArray data = kept ? icon : payload;
        QVERIFY(WriteObject(*o).contains(
            Entry("Picture.Data", BigBinary(quint32(data.size())) + data)));
    }

    void componentReferences()
    {
        TComponent owner;
        owner.SetName("Form");
        auto* a = new TTestAllKinds(&owner);
        a->SetName("A");
        auto* b = new TTestAllKinds(&owner);
        b->SetName("B");
        a->SetLink(b);
        // The sibling's owner is not the root written: prefixed by the owner's name.
        QVERIFY(WriteObject(*a).contains(Entry("Link", Ident("Form.B"))));
        // Without an owner name there is nothing to put before the dot, so the reference is
        // written as the plain name.
        owner.SetName(QString());
        QVERIFY(WriteObject(*a).contains(Entry("Link", Ident("B"))));

        // Read: a forward reference resolves at the end; a plain component
        // of that name in the owner is no target; a nil clears.
        TComponent target;
        target.SetName("Form");
        auto* plain = new TComponent(&target);
        plain->SetName("Plain");
        // X refers to Y before Y exists, so links can be set only after all records are read.
        // Form.X is found through the name of the target owner, while Other.X names an owner that
        // does not match and stays empty without an error.
        const QByteArray stream = Record("TTestAllKinds", "X", Entry("Link", Ident("Y"))) +
                                  Record("TTestAllKinds", "Y", Entry("Link", Ident("Form.X"))) +
                                  Record("TTestAllKinds", "Z", Entry("Link", Ident("Plain"))) +
                                  Record("TTestAllKinds", "W", Entry("Link", Ident("Other.X"))) +
                                  Record("TTestAllKinds", "V", Entry("Link", "\x0D"));
        std::vector<TGraphicControl*> read;
        QCOMPARE(ReadInto(stream, target, &read), QString());
        QCOMPARE(int(read.size()), 5);
        auto obj = [&](int i) { return static_cast<TTestAllKinds*>(read[std::size_t(i)]); };
        QCOMPARE(obj(0)->Link(), obj(1));
        QCOMPARE(obj(1)->Link(), obj(0));
        QCOMPARE(obj(2)->Link(), nullptr);
        QCOMPARE(obj(3)->Link(), nullptr);
        QCOMPARE(obj(4)->Link(), nullptr);
    }

    // ---- Reading failures --------------------------------------------------

    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray shapes = "TGLabelShapes";
        auto shape = [&](const QByteArray& entries) { return Record(shapes, "Special1", entries); };
        auto kinds = [&](const QByteArray& entries) {
            return Record("TTestAllKinds", "K", entries);
        };
        const QString inShape = "Error reading Special1.%1: %2";
        const QString inKinds = "Error reading K.%1: %2";

        QTest::newRow("signature")
            << QByteArray("TPF1" + Short(shapes) + Short("S") + QByteArray(2, '\0'))
            << "Invalid stream format";
        QTest::newRow("class") << Record("TNope", "S", QByteArray()) << "Class TNope not found";
        QTest::newRow("base class cannot be created")
            << Record("TTestObject", "S", QByteArray()) << "Class TTestObject not found";
        QTest::newRow("no such property")
            << shape(Entry("Bogus", Int8(1))) << inShape.arg("Bogus", "Property does not exist");
        QTest::newRow("no such path start")
            << shape(Entry("Bogus.Color", Int8(1)))
            << inShape.arg("Bogus.Color", "Property does not exist");
        QTest::newRow("no such inner property")
            << shape(Entry("Pen.Colour", Int8(1)))
            << inShape.arg("Pen.Colour", "Property does not exist");
        QTest::newRow("event on an object without events")
            << shape(Entry("OnClick", Ident("X")))
            << inShape.arg("OnClick", "Property does not exist");
        QTest::newRow("unnamed object: class name")
            << Record(shapes, "", Entry("Bogus", Int8(1)))
            << "Error reading TGLabelShapes.Bogus: Property does not exist";
        QTest::newRow("path through no object")
            << shape(Entry("Left.X", Int8(1))) << inShape.arg("Left.X", "Invalid property path");
        QTest::newRow("read-only")
            << kinds(Entry("Fixed", Int8(1))) << inKinds.arg("Fixed", "Property is read-only");
        QTest::newRow("wrong tag")
            << shape(Entry("Left", "\x06\x01x")) << inShape.arg("Left", "Invalid property value");
        QTest::newRow("enumeration name") << shape(Entry("Shape", Ident("stOval")))
                                          << inShape.arg("Shape", "Invalid property value");
        QTest::newRow("Boolean from integer")
            << shape(Entry("Transparent", Int8(1)))
            << inShape.arg("Transparent", "Invalid property value");
        QTest::newRow("set member")
            << kinds(Entry("Flags", "\x0B" + Short("fOne") + Short("fNine") + Short("fTwo") + '\0'))
            << inKinds.arg("Flags", "Invalid property value");
        QTest::newRow("set tag") << kinds(Entry("Flags", Int8(1)))
                                 << inKinds.arg("Flags", "Invalid property value");
        QTest::newRow("colour name") << shape(Entry("Brush.Color", Ident("clOrange")))
                                     << inShape.arg("Brush.Color", "Invalid property value");
        QTest::newRow("cursor name") << shape(Entry("Cursor", Ident("crHand")))
                                     << inShape.arg("Cursor", "Invalid property value");
        QTest::newRow("identifier for plain integer")
            << shape(Entry("Left", Ident("clRed")))
            << inShape.arg("Left", "Invalid property value");
        QTest::newRow("char of two") << kinds(Entry("Letter", "\x06\x02xy"))
                                     << inKinds.arg("Letter", "Invalid property value");
        QTest::newRow("list start missing")
            << kinds(Entry("Items.Strings", "\x06\x01x"))
            << inKinds.arg("Items.Strings", "Invalid property value");
        QTest::newRow("list item not text")
            << kinds(Entry("Items.Strings", "\x01\x02\x05\x00"))
            << inKinds.arg("Items.Strings", "Invalid property value");
        QTest::newRow("collection")
            << shape(Entry("Pen", "\x0E\x00")) << inShape.arg("Pen", "Invalid property value");
        QTest::newRow("component name for held object")
            << shape(Entry("Pen", Ident("X"))) << inShape.arg("Pen", "Invalid property value");
        QTest::newRow("nil for a pen")
            << shape(Entry("Pen", "\x0D")) << inShape.arg("Pen", "Invalid property value");
        QTest::newRow("collection for reference")
            << kinds(Entry("Link", "\x0E\x00")) << inKinds.arg("Link", "Invalid property value");
        QTest::newRow("method not found") << kinds(Entry("OnClick", Ident("Missing")))
                                          << inKinds.arg("OnClick", "Invalid property value");
        QTest::newRow("infinite float") << kinds(Entry("Ratio", Ext("0000000000000080FF7F")))
                                        << inKinds.arg("Ratio", "Invalid property value");
        QTest::newRow("NaN float") << kinds(Entry("Ratio", Ext("00000000000000C0FFFF")))
                                   << inKinds.arg("Ratio", "Invalid property value");
        QTest::newRow("long text longer than stream")
            << shape(Entry("Hint", QByteArray::fromHex("0CFFFFFFFF") + "abc"))
            << inShape.arg("Hint", "Stream read error");
        QTest::newRow("UTF-8 text longer than stream")
            << shape(Entry("Hint", QByteArray::fromHex("14FFFFFFFF") + "abc"))
            << inShape.arg("Hint", "Stream read error");
        QTest::newRow("UTF-16 text longer than stream")
            << shape(Entry("Hint", QByteArray::fromHex("1200010000") + "abcd"))
            << inShape.arg("Hint", "Stream read error");
        QTest::newRow("UTF-16 count at its largest")
            << shape(Entry("Hint", QByteArray::fromHex("12FFFFFFFF") + "abcd"))
            << inShape.arg("Hint", "Stream read error");
        QTest::newRow("binary longer than stream")
            << kinds(Entry("Image.Data", BigBinary(0xFFFFFFF0u) + "abc"))
            << inKinds.arg("Image.Data", "Stream read error");
        QTest::newRow("bitmap length beyond binary")
            << kinds(Entry("Image.Data", BigBinary(8) + LE32(0x7FFFFFFF) + "BMxx"))
            << inKinds.arg("Image.Data", "Stream read error");
        QTest::newRow("picture length beyond binary")
            << kinds(Entry("Picture.Data", BigBinary(12) + "\x07TBitmap" + LE32(1000)))
            << inKinds.arg("Picture.Data", "Stream read error");
        QTest::newRow("empty picture binary") << kinds(Entry("Picture.Data", BigBinary(0)))
                                              << inKinds.arg("Picture.Data", "Stream read error");
        QTest::newRow("bitmap without BM")
            << kinds(Entry("Image.Data", BigBinary(18) + LE32(14) + QByteArray(14, 'x')))
            << inKinds.arg("Image.Data", "Bitmap image is not valid");
        QTest::newRow("picture bitmap without BM")
            << kinds(Entry("Picture.Data",
                           BigBinary(30) + "\x07TBitmap" + LE32(18) + "XM" + QByteArray(16, '\0')))
            << inKinds.arg("Picture.Data", "Bitmap image is not valid");
        QTest::newRow("data of a picture is binary")
            << kinds(Entry("Picture.Data", "\x06\x00"))
            << inKinds.arg("Picture.Data", "Invalid property value");
        QTest::newRow("ancestor") << QByteArray("TPF0\xF1" + Short(shapes) + Short("Special1") +
                                                QByteArray(2, '\0'))
                                  << "Ancestor for 'Special1' not found";
        QTest::newRow("invalid name")
            << Record(shapes, "1abc", QByteArray()) << "''1abc'' is not a valid component name";
        QTest::newRow("invalid name by entry")
            << shape(Entry("Name", "\x06\x03"
                                   "a b"))
            << inShape.arg("Name", "''a b'' is not a valid component name");
        QTest::newRow("name used twice")
            << (shape(QByteArray()) + Record(shapes, "SPECIAL1", QByteArray()))
            << "A component named SPECIAL1 already exists";
        QTest::newRow("child record")
            << Record(shapes, "S", QByteArray(),
                      QByteArray("\0", 1) + Record(shapes, "C", QByteArray()))
            << "Invalid stream format";
        QTest::newRow("too short") << QByteArray("TPF0\x0DTGLabel") << "Stream read error";
        QTest::newRow("entry value missing")
            << QByteArray("TPF0" + Short(shapes) + Short("S") + Short("Left") + "\x03")
            << "Error reading S.Left: Stream read error";
    }
    void readFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TComponent owner;
        QCOMPARE(ReadInto(bytes, owner), message);
    }

    // ---- Reading objects ---------------------------------------------------

    void readingSetsPropertiesWhileLoading()
    {
        TComponent owner;
        auto* s = new TTestShapes(&owner);
        s->SetName("S");
        s->SetBounds(1, 2, 3, 4);
        s->SetTagValue(9);
        s->SetShape(stEllipse);
        TComponent target;
        std::vector<TGraphicControl*> read;
        QCOMPARE(ReadInto(WriteObject(*s), target, &read), QString());
        auto* back = static_cast<TTestShapes*>(read.at(0));
        // The test object notes whether the loading mark was set when its setters ran and when
        // Loaded was called. The mark must cover every property set from the stream and be cleared
        // before the single Loaded call.
        QVERIFY(back->SetWhileLoading);
        QVERIFY(!back->SetWhileNotLoading);
        QCOMPARE(back->LoadedCalls, 1);
        QVERIFY(!back->LoadingAtLoaded);
        QVERIFY(!back->Loading());
        QCOMPARE(back->Shape(), stEllipse);
        QCOMPARE(back->TagValue(), 9);
    }

    void identifiersReadWithoutCase_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<quint32>("color");
        QTest::newRow("CLRED") << Entry("BRUSH.COLOR", Ident("CLRED")) << quint32(255);
        QTest::newRow("clwindow") << Entry("brush.color", Ident("clwindow")) << quint32(clWindow);
        QTest::newRow("integer") << Entry("Brush.Color", QByteArray::fromHex("033930"))
                                 << quint32(12345);
        // 0x80000005 has its top bit set and is a negative number as a signed 32-bit integer, so
        // it must be turned back into the unsigned colour value without loss.
        QTest::newRow("system colour as integer")
            << Entry("Brush.Color", QByteArray::fromHex("0405000080")) << quint32(clWindow);
    }
    void identifiersReadWithoutCase()
    {
        QFETCH(QByteArray, entry);
        QFETCH(quint32, color);
        TComponent owner;
        std::vector<TGraphicControl*> read;
        QCOMPARE(ReadInto(Record("tglabelshapes", "S", entry + Entry("shape", Ident("STCIRCLE"))),
                          owner, &read),
                 QString());
        auto* s = static_cast<TTestShapes*>(read.at(0));
        QCOMPARE(s->Brush().Color(), color);
        QCOMPARE(s->Shape(), stCircle);
        // The class was written in small letters in the stream; the class information still gives
        // the registered spelling, which is the one used when the object is written again.
        QCOMPARE(s->ClassInfo().ClassName(), QStringLiteral("TGLabelShapes"));
    }

    void floatZeroLeavesInitialValue()
    {
        TComponent owner;
        auto* o = new TTestAllKinds(&owner);
        o->SetRatio(0);
        const QByteArray bytes = WriteObject(*o);
        QVERIFY(!bytes.contains("Ratio"));
        std::vector<TGraphicControl*> read;
        QCOMPARE(ReadInto(bytes, owner, &read), QString());
        // A zero is left out of the stream, so the reader has nothing to set and the new object
        // keeps the 7.5 it starts with. Anyone changing that starting value also changes what old
        // streams without the entry mean.
        QCOMPARE(static_cast<TTestAllKinds*>(read.at(0))->Ratio(), 7.5);
        // An integer value is accepted for a float.
        QCOMPARE(ReadInto(Record("TTestAllKinds", "", Entry("Ratio", Int8(-3))), owner, &read),
                 QString());
        QCOMPARE(static_cast<TTestAllKinds*>(read.at(0))->Ratio(), -3.0);
    }

    void methodHook()
    {
        const QByteArray bytes = Record("TTestAllKinds", "M", Entry("OnClick", Ident("Go")));
        TComponent owner;
        std::vector<TGraphicControl*> read;
        // The hook answers with two flags: whether the method exists, and whether a missing one is
        // an error. Without a hook the same entry fails, as the row "method not found" shows.
        QCOMPARE(ReadInto(bytes, owner, &read,
                          [](const QString& n) {
                              return TReader::TMethodLookup{n == "Go", true};
                          }),
                 QString());
        QCOMPARE(static_cast<TTestAllKinds*>(read.at(0))->OnClick(), QStringLiteral("Go"));
        // Missing and not an error: left unassigned, reading goes on.
        const QByteArray two = Record("TTestAllKinds", "N",
                                      Entry("OnClick", Ident("Gone")) + Entry("Caption", "\x06\x01"
                                                                                         "c"));
        // Caption stands after OnClick in the record, so finding it set proves that the reader
        // skipped the missing handler and went on with the next entry.
        QCOMPARE(ReadInto(two, owner, &read,
                          [](const QString&) {
                              return TReader::TMethodLookup{false, false};
                          }),
                 QString());
        auto* o = static_cast<TTestAllKinds*>(read.at(0));
        QVERIFY(o->OnClick().isEmpty());
        QCOMPARE(o->Caption(), QStringLiteral("c"));
    }

    void flags()
    {
        // Flag 2 carries a child position; flag 1 updates an object of this read.
        const QByteArray bytes =
            QByteArray("TPF0\xF2\x02\x05" + Short("TGLabelShapes") + Short("A") +
                       Entry("Left", Int8(4)) + QByteArray(2, '\0')) +
            QByteArray("TPF0\xF1" + Short("TGLabelShapes") + Short("a") + Entry("Top", Int8(6)) +
                       QByteArray(2, '\0'));
        TComponent owner;
        std::vector<TGraphicControl*> read;
        QCOMPARE(ReadInto(bytes, owner, &read), QString());
        QCOMPARE(int(read.size()), 1);
        QCOMPARE(owner.ComponentCount(), 1);
        // Left comes from the first record, Top from the second, and 25 x 25 is the size a new
        // object starts with. The update must therefore keep what was read before, and Loaded must
        // still be called just once for both records.
        QCOMPARE(read[0]->BoundsRect(), QRect(4, 6, 25, 25));
        QCOMPARE(static_cast<TTestShapes*>(read[0])->LoadedCalls, 1);
        // An object the owner had before the read is no ancestor.
        TComponent other;
        // The search for the object to change is limited to those created by the same read. Being
        // in the owner under the right name is not enough.
        auto* existing = new TTestShapes(&other);
        existing->SetName("B");
        QCOMPARE(ReadInto(QByteArray("TPF0\xF1" + Short("TGLabelShapes") + Short("B") +
                                     QByteArray(2, '\0')),
                          other),
                 QStringLiteral("Ancestor for 'B' not found"));
    }

    // A failing record is destroyed; the records before it stay, finished.
    void failurePartWay()
    {
        TComponent owner;
        QWidget dummy;
        const QByteArray bytes = Record("TGLabelShapes", "A", Entry("Left", Int8(1))) +
                                 Record("TGLabelShapes", "B", Entry("Left", Int8(2))) +
                                 Record("TGLabelShapes", "C", Entry("Shape", Ident("stBlob")));
        QCOMPARE(ReadInto(bytes, owner),
                 QStringLiteral("Error reading C.Shape: Invalid property value"));
        // C had already been created when its entry failed, so it must be removed from the owner
        // again. A and B must also be finished in full: Loaded called once and the loading mark
        // cleared, although the read ended in an error.
        QCOMPARE(owner.ComponentCount(), 2);
        for (int i = 0; i < 2; ++i) {
            auto* s = dynamic_cast<TTestShapes*>(owner.Components(i));
            QVERIFY(s);
            QCOMPARE(s->Left(), i + 1);
            QCOMPARE(s->LoadedCalls, 1);
            QVERIFY(!s->Loading());
        }
        QVERIFY(!owner.FindComponent("C"));
    }

    // Damaged streams: random byte changes of a valid stream either read or
    // fail with a message of the table; nothing else happens.
    void damagedStreamsFailCleanly()
    {
        TComponent source;
        auto* shape = new TTestShapes(&source);
        shape->SetName("S");
        shape->Pen().SetWidth(4);
        auto* all = new TTestAllKinds(&source);
        all->SetName("K");
        all->SetCaption("text");
        all->SetFlags({TFlag::fTwo});
        all->Items().SetLines({"a", "b"});
        all->Picture().SetBitmap(TinyBmp());
        all->SetLink(shape);
        all->SetCursorValue(crHelp);
        const QByteArray valid = WriteObject(*shape) + WriteObject(*all);
        // The pattern is anchored at both ends, so a message with additional text does not pass.
        // The dot must also match line breaks, because names quoted from damaged bytes can contain
        // any character.
        const QRegularExpression table(
            "^(Error reading .*: )?(Invalid stream format|Class .* not found|Property does not "
            "exist|Invalid property path|Property is read-only|Invalid property value|Stream read "
            "error|Bitmap image is not valid|Ancestor for '.*' not found|''.*'' is not a valid "
            "component name|A component named .* already exists)$",
            QRegularExpression::DotMatchesEverythingOption);
        // The fixed seed gives the same changes on each run, so a failing round can be repeated.
        QRandomGenerator random(20240611);
        for (int round = 0; round < 4000; ++round) {
            QByteArray bytes = valid;
            // Gives 1 to 3 changes. Two may hit the same place, and a new byte may equal the old
            // one, so a round can also leave the stream valid, which is why an empty message
            // passes.
            const int changes = 1 + int(random.bounded(3));
            for (int c = 0; c < changes; ++c)
                bytes[qsizetype(random.bounded(quint32(bytes.size())))] = char(random.bounded(256));
            // A new owner for each round keeps the names S and K free; objects left from an
            // earlier round would otherwise cause name clashes that have nothing to do with the
            // damage.
            TComponent owner;
            const QString message = ReadInto(bytes, owner, nullptr, [](const QString&) {
                return TReader::TMethodLookup{false, false};
            });
            QVERIFY2(message.isEmpty() || table.match(message).hasMatch(),
                     message.toUtf8().toHex(' ').constData());
        }
    }

    // ---- Round trips -------------------------------------------------------

    void roundTrip_data()
    {
        QTest::addColumn<int>("variant");
        // The position of a name is the variant number used by the switch in roundTrip, so names
        // and cases must keep the same order. The first, 0, has no case and tests an untouched
        // object.
        const char* names[] = {"defaults", "every kind set", "negative and large", "long texts",
                               "pictures", "unicode texts",  "system colours"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }
    void roundTrip()
    {
        QFETCH(int, variant);
        TComponent owner;
        auto* o = new TTestAllKinds(&owner);
        o->SetName("Round");
        switch (variant) {
        case 1:
            o->SetBounds(5, 6, 70, 80);
            o->SetTagValue(-1);
            o->SetCursorValue(crHelp);
            o->SetHint("a hint");
            o->SetBackColor(clNone);
            // A byte above 7F is negative where char is signed, so this letter shows a wrong
            // conversion between char, text and code page.
            o->SetLetter('\xE9');
            o->SetFlags({TFlag::fTwo});
            o->SetRatio(0.1);
            o->SetZoom(0.75f);
            o->SetCaption("Caption");
            o->Font().SetStyle({TFontStyle::fsItalic, TFontStyle::fsStrikeOut});
            o->Font().SetPitch(TFontPitch::fpVariable);
            o->Items().SetLines({"one", "", "three"});
            o->SetOnClick("Clicked");
            break;
        case 2:
            // The four bounds need 4, 2, 4 and 4 bytes: -129 is just outside one byte and 32768
            // just outside two, so the limits of the integer forms are covered in a whole object
            // too.
            o->SetBounds(-40000, -129, 40000, 32768);
            o->SetTagValue(std::numeric_limits<int>::min());
            o->SetCursorValue(1234);
            o->SetBackColor(0xFFFFFFFFu);
            o->SetRatio(-1e300);
            o->Font().SetHeight(200);
            break;
        case 3:
            o->SetHint(QString(256, 'h'));
            o->SetCaption(QString(1000, 'c'));
            // The two lines stand on either side of the 255-byte limit, so the list holds items of
            // both text forms next to each other.
            o->Items().SetLines({QString(255, 'x'), QString(256, 'y')});
            break;
        case 4:
            o->Picture().SetBitmap(TinyBmp());
            o->Image().SetData(TinyBmp());
            break;
        case 5:
            // All these characters have a byte in the code page. One without it would be written
            // as a question mark, and the second writing would still match the first, hiding the
            // loss.
            o->SetCaption(QString::fromUtf8("Grüße — “quoted” € ½"));
            o->Font().SetName(QString::fromUtf8("Schöne Schrift"));
            break;
        case 6:
            o->SetBackColor(clInfoBk);
            o->Font().SetColor(clBtnFace);
            break;
        }
        const QByteArray first = WriteObject(*o);
        TComponent target;
        std::vector<TGraphicControl*> read;
        // Accepts any method name, since the handler Clicked set in variant 1 would otherwise make
        // the reading fail.
        const auto anyMethod = [](const QString&) { return TReader::TMethodLookup{true, true}; };
        QCOMPARE(ReadInto(first, target, &read, anyMethod), QString());
        QCOMPARE(int(read.size()), 1);
        // Comparing the two streams covers every value that was written, but not one the writer
        // left out by mistake, since it would be absent from both. Such omissions are the task of
        // storageRules.
        QCOMPARE(WriteObject(*AsStreamable(read[0])).toHex(' '), first.toHex(' '));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included below, after the full class; without it the program would not link.
QM_TEST_MAIN(TestStream)
#include "tst_stream.moc"
