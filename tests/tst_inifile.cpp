// TIniFile against real files: reading values of every kind, keeping the
// file's order and comments through writes, the recent-file section read in
// file order, failed writes that report and leave the old file alone, and
// damaged or huge files read without harm.

#include "TestSupport.h"

#include "platform/IniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <csignal>
#include <sys/resource.h>

using qm::TIniFile;
using qm::TIniWriteError;

using qmtest::ReadBytes;
using qmtest::WriteBytes;

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and again before each data row, so each one starts with no file at
    // m_path. Only that file is removed: other things placed in m_dir, such as a backup or a
    // subfolder, stay there for later rows.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("QM2.INI"));
        QFile::remove(m_path);
    }

    void readValues_data();
    void readValues();
    void writeKeepsOrderAndComments();
    void writeBooleansAndIntegers();
    void sectionValuesInFileOrder();
    void eraseAndDelete();
    void missingFileReadsEmpty();
    void writeFailureThrows_data();
    void writeFailureThrows();
    void failedWriteKeepsOldFile();
    void oversizedAndBinaryFiles_data();
    void oversizedAndBinaryFiles();
    void fifoInPlace();

private:
    // Made once with the test object and deleted with its contents when that object goes, so all
    // rows share the folder.
    QTemporaryDir m_dir;
    QString m_path;
};

// All columns except the file are text, so one table can serve three readers; kind selects the
// reader and readValues converts fallback and expected to match. Where a value should come from
// the file, the fallback differs from it, so a reader that merely returned the fallback would
// fail.
void TestIniFile::readValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kind"); // "int", "bool" or "text"
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");

    const QByteArray font = "[Default Font]\nName=Arial\nSize=%1\n";
    // replace changes the array it is called on, so each call works on a copy and the template
    // keeps its %1 for the next row.
    auto size = [&](const char* v) { return QByteArray(font).replace("%1", v); };
    // Hexadecimal C is 12, so a reader that stopped at the x and returned 0 would fail, as would
    // one that returned the fallback 10.
    QTest::newRow("hex 0x0C") << size("0x0C") << "Default Font"
                              << "Size"
                              << "int"
                              << "10"
                              << "12";
    // Both the prefix and the digits may be in either case: 1f is 1 * 16 + 15 = 31.
    QTest::newRow("hex upper 0X1f") << size("0X1f") << "Default Font"
                                    << "Size"
                                    << "int"
                                    << "10"
                                    << "31";
    // Eight F digits set all 32 bits, which as a signed 32-bit integer is -1. Hexadecimal input is
    // taken as a bit pattern here, unlike the decimal overflow row below, which falls back.
    QTest::newRow("hex bit pattern") << size("0xFFFFFFFF") << "Default Font"
                                     << "Size"
                                     << "int"
                                     << "10"
                                     << "-1";
    // A prefix with nothing after it is not a number, so the answer is the fallback 10 and not 0.
    QTest::newRow("hex without digits") << size("0x") << "Default Font"
                                        << "Size"
                                        << "int"
                                        << "10"
                                        << "10";
    QTest::newRow("word twelve") << size("twelve") << "Default Font"
                                 << "Size"
                                 << "int"
                                 << "10"
                                 << "10";
    // The whole value must be a number. Reading just the leading digits would give 12 instead of
    // the fallback 10.
    QTest::newRow("trailing junk") << size("12pt") << "Default Font"
                                   << "Size"
                                   << "int"
                                   << "10"
                                   << "10";
    // The key exists but holds nothing; for an integer that counts as unreadable and gives 10, not
    // 0.
    QTest::newRow("empty value") << size("") << "Default Font"
                                 << "Size"
                                 << "int"
                                 << "10"
                                 << "10";
    QTest::newRow("negative") << size("-7") << "Default Font"
                              << "Size"
                              << "int"
                              << "10"
                              << "-7";
    // 99999999999 is above 2147483647, the largest 32-bit signed value. The result is the
    // fallback, neither a clamped nor a wrapped number.
    QTest::newRow("overflow") << size("99999999999") << "Default Font"
                              << "Size"
                              << "int"
                              << "10"
                              << "10";
    QTest::newRow("missing key") << QByteArray("[Default Font]\nName=Arial\n") << "Default Font"
                                 << "Size"
                                 << "int"
                                 << "10"
                                 << "10";
    // Size exists, but under another section, so the 3 must not be picked up.
    QTest::newRow("missing section") << QByteArray("[Printer]\nSize=3\n") << "Default Font"
                                     << "Size"
                                     << "int"
                                     << "10"
                                     << "10";
    // A nonzero number counts as true, not just 1. The fallback is false, so the true must come
    // from the file.
    QTest::newRow("Boolean 2 is true") << QByteArray("[Default Font]\nBold=2\n") << "Default Font"
                                       << "Bold"
                                       << "bool"
                                       << "0"
                                       << "1";
    QTest::newRow("Boolean 0 is false") << QByteArray("[Default Font]\nBold=0\n") << "Default Font"
                                        << "Bold"
                                        << "bool"
                                        << "1"
                                        << "0";
    // Booleans accept the same hexadecimal form as integers: 0x10 is 16, which is nonzero and so
    // true.
    QTest::newRow("Boolean hex") << QByteArray("[Default Font]\nBold=0x10\n") << "Default Font"
                                 << "Bold"
                                 << "bool"
                                 << "0"
                                 << "1";
    // Words are not understood as booleans, so yes gives the fallback, which is false here.
    QTest::newRow("Boolean word") << QByteArray("[Default Font]\nBold=yes\n") << "Default Font"
                                  << "Bold"
                                  << "bool"
                                  << "0"
                                  << "0";
    QTest::newRow("section and key case")
        << QByteArray("[DEFAULT font]\nsIZE=14\n") << "Default Font"
        << "Size"
        << "int"
        << "10"
        << "14";
    // Blanks go from around the brackets, inside them, and on both sides of the key and the value.
    // The blank between the two words of the value must survive.
    QTest::newRow("blanks trimmed")
        << QByteArray("  [ Default Font ]  \n   Name   =   Liberation Sans  \n") << "Default Font"
        << "Name"
        << "text"
        << "Arial"
        << "Liberation Sans";
    // The carriage return belongs to the line end; if it stayed, the value would be Courier plus
    // one invisible character and the comparison would fail.
    QTest::newRow("CRLF lines") << QByteArray("[Default Font]\r\nName=Courier\r\nSize=9\r\n")
                                << "Default Font"
                                << "Name"
                                << "text"
                                << "Arial"
                                << "Courier";
    // The literal is split before the e because e is a hexadecimal digit: written together, the
    // escape \x9F would swallow it. C3 BC and C3 9F are the UTF-8 forms of u umlaut and sharp s.
    QTest::newRow("UTF-8 text") << QByteArray("[MRU]\nF0=/home/j\xC3\xBCrgen/Stra\xC3\x9F"
                                              "e.qm\n")
                                << "MRU"
                                << "F0"
                                << "text"
                                << ""
                                << QString::fromUtf8("/home/j\xC3\xBCrgen/Stra\xC3\x9F"
                                                     "e.qm");
    // The line is split at its first equals sign; later ones are part of the value, as a file path
    // may contain them.
    QTest::newRow("equals in value") << QByteArray("[MRU]\nF0=/tmp/a=b.qm\n") << "MRU"
                                     << "F0"
                                     << "text"
                                     << ""
                                     << "/tmp/a=b.qm";
    // A key above the first header belongs to no section, so it must not show up in the section
    // that follows.
    QTest::newRow("key before any section")
        << QByteArray("Name=Stray\n[Default Font]\n") << "Default Font"
        << "Name"
        << "text"
        << "Arial"
        << "Arial";
    QTest::newRow("comment is no key")
        << QByteArray("[Default Font]\n;Name=Commented\n") << "Default Font"
        << "Name"
        << "text"
        << "Arial"
        << "Arial";
    // With a repeated key the earlier line wins: 2 is returned, not 5.
    QTest::newRow("first of two keys")
        << QByteArray("[Printer]\nTopMarginNudge=2\nTopMarginNudge=5\n") << "Printer"
        << "TopMarginNudge"
        << "int"
        << "0"
        << "2";
    // Text longer than 1023 characters is cut when read: of 1500 x characters the first 1023 come
    // back, and the fallback is not used.
    QTest::newRow("long text cut to 1023") << ("[MRU]\nF0=" + QByteArray(1500, 'x') + "\n") << "MRU"
                                           << "F0"
                                           << "text"
                                           << "" << QString(1023, 'x');
}

void TestIniFile::readValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, kind);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    WriteBytes(m_path, file);
    const TIniFile ini(m_path);
    if (kind == QLatin1String("int"))
        QCOMPARE(ini.ReadInteger(section, key, fallback.toInt()), expected.toInt());
    else if (kind == QLatin1String("bool"))
        QCOMPARE(ini.ReadBool(section, key, fallback == QLatin1String("1")),
                 expected == QLatin1String("1"));
    else
        QCOMPARE(ini.ReadString(section, key, fallback), expected);
}

void TestIniFile::writeKeepsOrderAndComments()
{
    WriteBytes(m_path, "; Quillmark settings\n"
                       "\n"
                       "[TQMMainScreen_Placement]\n"
                       "Left = 10\n"
                       "; the window's normal bounds\n"
                       "Top=20\n"
                       "\n"
                       "[Default Font]\n"
                       "Name=Arial\n"
                       "Size=10\n"
                       "\n"
                       "; end of the font\n");
    TIniFile ini(m_path);
    // An existing key written in another case keeps the file's spelling.
    ini.WriteInteger(QStringLiteral("tqmmainscreen_placement"), QStringLiteral("TOP"), 25);
    ini.WriteInteger(QStringLiteral("TQMMainScreen_Placement"), QStringLiteral("Right"),
                     610); // new key
    ini.WriteString(QStringLiteral("Default Font"), QStringLiteral("Name"),
                    QStringLiteral("  Liberation Serif "));
    ini.WriteBool(QStringLiteral("Default Font"), QStringLiteral("Bold"),
                  true); // after Size, before the comment
    ini.WriteInteger(QStringLiteral("Printer"), QStringLiteral("TopMarginNudge"),
                     -3); // new section at the end

    QCOMPARE(ReadBytes(m_path), QByteArray("; Quillmark settings\n"
                                           "\n"
                                           "[TQMMainScreen_Placement]\n"
                                           "Left=10\n"
                                           "; the window's normal bounds\n"
                                           "Top=25\n"
                                           "Right=610\n"
                                           "\n"
                                           "[Default Font]\n"
                                           "Name=Liberation Serif\n"
                                           "Size=10\n"
                                           "Bold=1\n"
                                           "\n"
                                           "; end of the font\n"
                                           "\n"
                                           "[Printer]\n"
                                           "TopMarginNudge=-3\n"));
    // And a second object on the same file sees all of it.
    const TIniFile other(m_path);
    QCOMPARE(other.ReadSection(QStringLiteral("TQMMAINSCREEN_PLACEMENT")),
             QStringList({QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right")}));
    QCOMPARE(other.ReadInteger(QStringLiteral("Printer"), QStringLiteral("TopMarginNudge"), 0), -3);
}

void TestIniFile::writeBooleansAndIntegers()
{
    TIniFile ini(m_path);
    ini.WriteBool(QStringLiteral("Default Font"), QStringLiteral("Bold"), true);
    ini.WriteBool(QStringLiteral("Default Font"), QStringLiteral("Italic"), false);
    ini.WriteInteger(QStringLiteral("Default Font"), QStringLiteral("Size"), 12);
    ini.WriteString(QStringLiteral("MRU"), QStringLiteral("F0"),
                    QStringLiteral("/tmp/two\nlines.qm"));
    QCOMPARE(
        ReadBytes(m_path),
        QByteArray("[Default Font]\nBold=1\nItalic=0\nSize=12\n\n[MRU]\nF0=/tmp/two lines.qm\n"));
    QVERIFY(ini.ReadBool(QStringLiteral("Default Font"), QStringLiteral("Bold"), false));
    QVERIFY(!ini.ReadBool(QStringLiteral("Default Font"), QStringLiteral("Italic"), true));
    QVERIFY(ini.SectionExists(QStringLiteral("default font")));
    QVERIFY(ini.ValueExists(QStringLiteral("DEFAULT FONT"), QStringLiteral("size")));
    QVERIFY(!ini.ValueExists(QStringLiteral("Default Font"), QStringLiteral("Underline")));
}

void TestIniFile::sectionValuesInFileOrder()
{
    WriteBytes(m_path,
               "[MRU]\nA=/labels/x.qm\nF0=/labels/y.qm\n; a note\n\n[Printer]\nTopMarginNudge=1\n");
    TIniFile ini(m_path);
    QCOMPARE(ini.ReadSectionValues(QStringLiteral("mru")),
             QStringList({QStringLiteral("/labels/x.qm"), QStringLiteral("/labels/y.qm")}));
    QCOMPARE(ini.ReadSection(QStringLiteral("MRU")),
             QStringList({QStringLiteral("A"), QStringLiteral("F0")}));

    // Saving the list the way the recent-file list does: erase, then F0, F1.
    ini.EraseSection(QStringLiteral("MRU"));
    ini.WriteString(QStringLiteral("MRU"), QStringLiteral("F0"), QStringLiteral("/labels/x.qm"));
    ini.WriteString(QStringLiteral("MRU"), QStringLiteral("F1"), QStringLiteral("/labels/y.qm"));
    QCOMPARE(
        ReadBytes(m_path),
        QByteArray("[Printer]\nTopMarginNudge=1\n\n[MRU]\nF0=/labels/x.qm\nF1=/labels/y.qm\n"));
}

void TestIniFile::eraseAndDelete()
{
    WriteBytes(m_path, "[A]\nk=1\n[B]\nk=2\nj=3\n[a]\nk=4\n");
    TIniFile ini(m_path);
    ini.DeleteKey(QStringLiteral("b"), QStringLiteral("K"));
    ini.EraseSection(QStringLiteral("A")); // both sections of that name
    QCOMPARE(ReadBytes(m_path), QByteArray("[B]\nj=3\n"));
    QVERIFY(!ini.SectionExists(QStringLiteral("A")));

    // Erasing what is not there leaves the file as it is, byte for byte.
    WriteBytes(m_path, "[B]\r\nj = 3\r\n");
    ini.EraseSection(QStringLiteral("Nothing"));
    ini.DeleteKey(QStringLiteral("B"), QStringLiteral("k"));
    QCOMPARE(ReadBytes(m_path), QByteArray("[B]\r\nj = 3\r\n"));
}

void TestIniFile::missingFileReadsEmpty()
{
    TIniFile ini(m_path);
    QCOMPARE(ini.ReadString(QStringLiteral("Default Font"), QStringLiteral("Name"),
                            QStringLiteral("Arial")),
             QStringLiteral("Arial"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Default Font"), QStringLiteral("Size"), 10), 10);
    QVERIFY(ini.ReadSectionValues(QStringLiteral("MRU")).isEmpty());
    QVERIFY(!ini.SectionExists(QStringLiteral("Printer")));
    QVERIFY(!QFile::exists(m_path)); // reading creates nothing
}

void TestIniFile::writeFailureThrows_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("parent is a file") << "file";
    QTest::newRow("read-only directory") << "readonly";
}

void TestIniFile::writeFailureThrows()
{
    QFETCH(QString, where);
    QString path;
    if (where == QLatin1String("file")) {
        WriteBytes(m_dir.filePath(QStringLiteral("plain.txt")), "not a folder");
        path = m_dir.filePath(QStringLiteral("plain.txt/QM2.INI"));
    } else {
        const QString folder = m_dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
            QSKIP("this user may write into read-only folders (root)");
        }
        path = folder + QStringLiteral("/QM2.INI");
    }
    TIniFile ini(path);
    QString message;
    try {
        ini.WriteInteger(QStringLiteral("Printer"), QStringLiteral("TopMarginNudge"), 1);
    } catch (const TIniWriteError& e) {
        message = QString::fromStdString(e.what());
    }
    QCOMPARE(message, QStringLiteral("Unable to write to ") + path);
    if (where == QLatin1String("readonly"))
        QFile::setPermissions(m_dir.filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
}

void TestIniFile::failedWriteKeepsOldFile()
{
    // The write runs out of room half-way (a file size limit makes the new
    // content fail even for root); the old file must stand untouched.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QM2.INI"));
    const QByteArray old = "[MRU]\nF0=/labels/kept.qm\n" + QByteArray(2000, ';') + "\n";
    WriteBytes(path, old);
    TIniFile ini(path);

    struct rlimit saved
    {
    };
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    QString message;
    try {
        ini.WriteString(QStringLiteral("MRU"), QStringLiteral("F1"),
                        QString(20000, QLatin1Char('y')));
    } catch (const TIniWriteError& e) {
        message = QString::fromStdString(e.what());
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(message, QStringLiteral("Unable to write to ") + path);
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList(QStringLiteral("QM2.INI"))); // no leftovers
}

void TestIniFile::oversizedAndBinaryFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("size");       // the Size read, 10 when none could be read
    QTest::addColumn<QString>("recent"); // File1 as read
    const QByteArray good = "[Files]\nFile1=a.qm\n[Default Font]\nSize=14\n";
    // The newlines alone fill MaxFileBytes, so the entries in front push the file over it. Those
    // entries stand at the start and must still be read.
    QTest::newRow("over 1 MiB") << (good + QByteArray(TIniFile::MaxFileBytes, '\n')) << 14
                                << "a.qm";
    // Three MiB of bytes computed from their index, so each run sees the same noise. The product
    // wraps at 32 bits and the cast keeps the low eight bits after the shift: index 0 gives 0,
    // index 1 gives 187.
    QByteArray noise(3 << 20, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((static_cast<unsigned>(i) * 2654435761u) >> 13);
    QTest::newRow("binary noise") << noise << 10 << "";
    // The length 4 is needed because the constructor would otherwise stop at the NUL and the test
    // would lose the byte it is about.
    QTest::newRow("NUL byte") << (good + QByteArray("x\0y\n", 4)) << 14 << "a.qm";
    // FF FE is the byte order mark of little-endian UTF-16 and tells a reader how to decode the
    // rest.
    QByteArray utf16("\xFF\xFE", 2);
    const QString text =
        QStringLiteral("[Files]\r\nFile1=\u00E4.qm\r\n[Default Font]\r\nSize=14\r\n");
    // size counts 16-bit units, so the byte count is twice that.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16") << utf16 << 14 << "\u00E4.qm";
    // E4 followed by 80 and a full stop is not valid UTF-8, so the file must be read as
    // Windows-1252, where E4 is a umlaut and 80 is the euro sign.
    QTest::newRow("Windows-1252") << QByteArray(
                                         "[Files]\nFile1=\xE4\x80.qm\n[Default Font]\nSize=14\n")
                                  << 14 << "\u00E4\u20AC.qm";
}

void TestIniFile::oversizedAndBinaryFiles()
{
    // What can be read is read; the first write keeps the whole file as it
    // was in QM2.INI.bak and keeps everything that was read.
    QFETCH(QByteArray, file);
    QFETCH(int, size);
    QFETCH(QString, recent);
    WriteBytes(m_path, file);
    TIniFile ini(m_path);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Default Font"), QStringLiteral("Size"), 10), size);
    QCOMPARE(ini.ReadString(QStringLiteral("Files"), QStringLiteral("File1"), QString()), recent);
    ini.WriteInteger(QStringLiteral("Placement"), QStringLiteral("Left"), 11);
    QCOMPARE(ReadBytes(ini.BackupFileName()), file);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Default Font"), QStringLiteral("Size"), 10), size);
    QCOMPARE(ini.ReadString(QStringLiteral("Files"), QStringLiteral("File1"), QString()), recent);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Placement"), QStringLiteral("Left"), 0), 11);
    // Clean now: a later write keeps no further copy.
    QFile::remove(ini.BackupFileName());
    ini.WriteInteger(QStringLiteral("Placement"), QStringLiteral("Left"), 12);
    QVERIFY(!QFileInfo::exists(ini.BackupFileName()));
}

// A FIFO (or any file that is not a plain file) in the preferences' place
// reads as empty at once instead of blocking, and a write replaces it.
void TestIniFile::fifoInPlace()
{
    QFile::remove(m_path);
    QVERIFY(::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0);
    TIniFile ini(m_path);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(ini.ReadInteger(QStringLiteral("Default Font"), QStringLiteral("Size"), 10), 10);
    QVERIFY(timer.elapsed() < 5000);
    ini.WriteInteger(QStringLiteral("Default Font"), QStringLiteral("Size"), 11);
    QVERIFY(QFileInfo(m_path).isFile());
    QCOMPARE(ReadBytes(m_path), QByteArray("[Default Font]\nSize=11\n"));
}

QM_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
