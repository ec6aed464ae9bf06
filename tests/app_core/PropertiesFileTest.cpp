/*
 * Round-trips the settings document through its binary properties file and checks how reading
 * rejects bad files. Each test gets a private folder, a device context over a null device API, a
 * scripted prompter that records every message, and a document over that context. A spy frame
 * counts how often settings are pushed to the console. SavedWith fills the property list and
 * writes a file, and the tests then truncate, corrupt or extend those bytes to drive
 * ReadPropertiesFile, OpenFile and SaveModified through their failure paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "app/TarvikDoc.h"
#include "support/NullQivApi.h"
#include "support/ScriptedPrompter.h"

namespace fs = std::filesystem;

namespace {

// Counts calls, so a test can check that a successful read pushes the console settings exactly
// once.
class FrameSpy : public FrameEvents {
public:
    void ApplyConsoleSettings() override { ++applied; }
    int applied = 0;
};

class PropertiesFile : public ::testing::Test {
protected:
    // ctx and doc are built in member declaration order, after api, prompter and sleeper, and the
    // frame is attached only once every member exists; the folder name carries the process id and
    // the test name so concurrent runs and tests never share files.
    PropertiesFile() : ctx(api, prompter, sleeper), doc(ctx) {
        dir = fs::temp_directory_path() / ("tarvik-props-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        ctx.SetFrame(&frame);
    }
    ~PropertiesFile() override { fs::remove_all(dir); }

    std::string PathOf(const char* name) const { return (dir / name).string(); }

    static DeviceRecord Board(uint32_t deviceId, uint32_t boardType) {
        DeviceRecord r;
        r.deviceId = deviceId;
        r.vendorId = 0x5E2D;
        r.boardType = boardType;
        return r;
    }

    std::vector<uint8_t> Bytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Writes a file with the current settings and the given property list.
    std::vector<uint8_t> SavedWith(std::initializer_list<DeviceRecord> records) {
        // Records pile up in the context's property list across calls, so a later SavedWith({})
        // still writes every record added earlier.
        for (const auto& r : records) ctx.m_propList.Append(r);
        const std::string path = PathOf("saved.qiv");
        EXPECT_EQ(doc.WritePropertiesFile(path), 1);
        return Bytes(path);
    }

    NullQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx;
    CTarvikDoc doc;
    FrameSpy frame;
    fs::path dir;
};

TEST_F(PropertiesFile, WrittenFileReadsBackEverySetting) {
    ctx.m_flashWarning = false;
    ctx.m_showProtocolMsgs = true;
    ctx.m_serial = SerialSettings{3, 115200, 7, ParityOdd, 1.5f, FlowHardware};
    doc.HotLinks()[0].title.assign(255, 'T');  // the longest title the format holds
    doc.HotLinks()[9] = {"Nine", "/bin/true", true};
    doc.Font().height = -20;
    doc.Font().SetFaceName("DejaVu Sans Mono");
    const auto bytes = SavedWith({Board(0xA271, 2), Board(0xBEEF, 1)});
    // The four header bytes come first, then 0 and 1, matching the two flags set above.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), (std::vector<uint8_t>{0x5A, 3, 1, 0, 0, 1}));

    const HotLinkTable links = doc.HotLinks();
    const ConsoleFont font = doc.Font();
    const SerialSettings serial = ctx.m_serial;
    const auto list = ctx.m_propList;

    ctx.m_flashWarning = true;
    ctx.m_showProtocolMsgs = false;
    ctx.m_serial = {};
    doc.HotLinks() = DefaultHotLinks();
    doc.Font() = {};
    ctx.m_propList.Clear();
    // Marking the document modified lets the read show that it clears that state.
    doc.SetModified();

    ASSERT_EQ(doc.ReadPropertiesFile(PathOf("saved.qiv")), LoadOk);
    EXPECT_FALSE(ctx.m_flashWarning);
    EXPECT_TRUE(ctx.m_showProtocolMsgs);
    EXPECT_EQ(ctx.m_serial, serial);
    EXPECT_EQ(doc.HotLinks(), links);
    EXPECT_EQ(doc.Font(), font);
    ASSERT_EQ(ctx.m_propList.Count(), 2u);
    // Records come back in the order they were appended.
    EXPECT_EQ(ctx.m_propList.At(1)->deviceId, 0xBEEFu);
    EXPECT_EQ(ctx.m_propList.At(0)->boardType, 2u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(frame.applied, 1);
}

TEST_F(PropertiesFile, HeaderMustBeExactly5A030100) {
    auto bytes = SavedWith({Board(0xA271, 2)});
    const std::string path = PathOf("header.qiv");
    struct Case {
        size_t index;
        uint8_t value;
    };
    // Each case changes a single one of the four header bytes, and every such change must be
    // reported as a wrong version, not as corruption.
    for (const Case c : {Case{0, 0x5B}, Case{1, 4}, Case{2, 0}, Case{3, 1}}) {
        auto broken = bytes;
        broken[c.index] = c.value;
        WriteBytes(path, broken);
        EXPECT_EQ(doc.ReadPropertiesFile(path), LoadWrongVersion) << "byte " << c.index;
    }
}

TEST_F(PropertiesFile, MissingEmptyAndTruncatedFiles) {
    // A missing file and an empty one both count as missing or short, while the files cut later
    // below are reported as corrupt.
    EXPECT_EQ(doc.ReadPropertiesFile(PathOf("absent.qiv")), LoadMissingOrShort);
    WriteBytes(PathOf("empty.qiv"), {});
    EXPECT_EQ(doc.ReadPropertiesFile(PathOf("empty.qiv")), LoadMissingOrShort);

    const auto bytes = SavedWith({Board(0xA271, 2)});
    // Cut inside the hot links, inside the serial block and inside the font.
    for (size_t cut : {size_t{8}, bytes.size() - 72 - 60 - 10, bytes.size() - 72 - 20}) {
        // The offsets count back from the end over one 72-byte record and a 60-byte font, and
        // offset 8 lies just past the six leading header and flag bytes.
        WriteBytes(PathOf("cut.qiv"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_EQ(doc.ReadPropertiesFile(PathOf("cut.qiv")), LoadCorrupt) << cut;
    }
}

TEST_F(PropertiesFile, AFileWithoutRecordsReadsAndWhatItSavesReadsBack) {
    ctx.m_flashWarning = true;
    doc.Font().height = 21;
    const auto fixedPart = SavedWith({});

    // Fewer bytes than a record after the font: no records.
    auto withTrailer = fixedPart;
    // 71 bytes is one short of a record, so they are ignored rather than read as a device.
    withTrailer.insert(withTrailer.end(), 71, 0xEE);
    WriteBytes(PathOf("trailer.qiv"), withTrailer);
    // Changing the settings after saving lets the checks below see only what the read brought
    // back.
    ctx.m_flashWarning = false;
    doc.Font() = ConsoleFont();
    ASSERT_EQ(doc.ReadPropertiesFile(PathOf("trailer.qiv")), LoadOk);
    EXPECT_TRUE(ctx.m_flashWarning);
    EXPECT_EQ(doc.Font().height, 21);
    EXPECT_TRUE(ctx.m_propList.Empty());

    // Saved again with no device known, it ends right after the font.
    ASSERT_EQ(doc.WritePropertiesFile(PathOf("none.qiv")), 1);
    // With an empty property list and no scanned devices nothing follows the font, so the bytes
    // equal the first save's.
    EXPECT_EQ(Bytes(PathOf("none.qiv")), fixedPart);
    EXPECT_EQ(doc.ReadPropertiesFile(PathOf("none.qiv")), LoadOk);
    EXPECT_EQ(doc.Font().height, 21);
}

TEST_F(PropertiesFile, TrailingBytesAfterTheLastRecordAreIgnored) {
    auto bytes = SavedWith({Board(0xA271, 2)});
    // The extra 71 bytes again fall short of a second record.
    bytes.insert(bytes.end(), 71, 0xEE);
    WriteBytes(PathOf("f.qiv"), bytes);
    ASSERT_EQ(doc.ReadPropertiesFile(PathOf("f.qiv")), LoadOk);
    EXPECT_EQ(ctx.m_propList.Count(), 1u);
}

TEST_F(PropertiesFile, LengthBytesNeverRunPastTheData) {
    // Every hot-link length byte set to 255 in a short file.
    std::vector<uint8_t> bytes{0x5A, 3, 1, 0, 1, 0};
    // After the header and the two flag bytes, the first hot-link length claims 255 bytes while
    // only 39 follow, which must end in LoadCorrupt instead of a read beyond the data.
    bytes.insert(bytes.end(), 40, 0xFF);
    WriteBytes(PathOf("long.qiv"), bytes);
    EXPECT_EQ(doc.ReadPropertiesFile(PathOf("long.qiv")), LoadCorrupt);
}

TEST_F(PropertiesFile, SavingAnEmptyListStoresTheScannedDevices) {
    // The write fills the empty property list from the scan list before saving, as the count check
    // right after it shows.
    ctx.m_scanList.Append(Board(0xA273, 3));
    ASSERT_EQ(doc.WritePropertiesFile(PathOf("s.qiv")), 1);
    EXPECT_EQ(ctx.m_propList.Count(), 1u);
    ctx.m_propList.Clear();
    ASSERT_EQ(doc.ReadPropertiesFile(PathOf("s.qiv")), LoadOk);
    EXPECT_EQ(ctx.m_propList.At(0)->deviceId, 0xA273u);
}

TEST_F(PropertiesFile, FailedWriteKeepsThePreviousFile) {
    const auto before = SavedWith({Board(0xA271, 2)});
    // 300 characters exceed the 255 a text may hold, so the write fails and the file from the
    // earlier save stays byte for byte as it was.
    doc.HotLinks()[2].commandLine.assign(300, 'x');  // the format cannot hold it
    EXPECT_EQ(doc.WritePropertiesFile(PathOf("saved.qiv")), 0);
    EXPECT_EQ(Bytes(PathOf("saved.qiv")), before);
    // A missing folder fails too; the error text checked in SaveModifiedStaysOpenWhenTheWriteFails
    // shows that a write goes through a temporary file beside the target.
    EXPECT_EQ(doc.WritePropertiesFile(PathOf("no/such/dir/x.qiv")), 0);
}

TEST_F(PropertiesFile, OpeningABadFileRestoresTheCurrentOne) {
    doc.HotLinks()[0].title = "Current";
    // saved.qiv now holds the title Current and becomes the file in use.
    SavedWith({Board(0xA271, 2)});
    ctx.m_propPath = PathOf("saved.qiv");

    // A file whose hot links are fine but which ends before the serial block.
    doc.HotLinks()[0].title = "Other";
    auto bytes = SavedWith({});
    // The record from the first save is still in the list, hence the 72; dropping the font and 24
    // more bytes cuts off the serial block while the hot links, titled Other, stay whole.
    bytes.resize(bytes.size() - 72 - 60 - 24);
    WriteBytes(PathOf("bad.qiv"), bytes);
    doc.HotLinks()[0].title = "Current";
    SavedWith({});  // rewrite the current file with the current title

    // The bad file's hot links read fine before the failure, so only a reread of the file in use
    // can bring back Current, and it happens without any message.
    doc.OpenFile(PathOf("bad.qiv"));
    EXPECT_EQ(doc.HotLinks()[0].title, "Current");
    EXPECT_EQ(ctx.m_propPath, PathOf("saved.qiv"));
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(PropertiesFile, SaveModifiedAsksAndHonoursTheAnswer) {
    // The callback supplies a path only when the document has no file in use; with none set, the
    // question speaks of quitting.
    EXPECT_TRUE(doc.SaveModified([] { return std::nullopt; }));  // not modified: no question
    EXPECT_TRUE(prompter.Shown().empty());

    doc.SetModified();
    prompter.Expect(PromptAnswer::Cancel);
    EXPECT_FALSE(doc.SaveModified([] { return std::nullopt; }));
    EXPECT_EQ(prompter.Shown().back(),
              "Tarvik settings have been modified.\n\nDo you want to save them before quitting?");

    prompter.Expect(PromptAnswer::Yes);
    const std::string target = PathOf("chosen.qiv");
    // Answering Yes with no file in use saves to the path the callback returns and makes it the
    // file in use.
    EXPECT_TRUE(doc.SaveModified([&] { return std::optional<std::string>(target); }));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(ctx.m_propPath, target);

    doc.SetModified();
    prompter.Expect(PromptAnswer::No);
    // With a file in use the question names it, and No lets the caller go on without saving.
    EXPECT_TRUE(doc.SaveModified([] { return std::nullopt; }));
    EXPECT_EQ(prompter.Shown().back(),
              "Tarvik settings have been modified.\n\nDo you want to save them to " + target + "?");
}

TEST_F(PropertiesFile, SaveModifiedStaysOpenWhenTheWriteFails) {
    ctx.m_propPath = PathOf("no/such/dir/x.qiv");
    doc.SetModified();
    prompter.Expect(PromptAnswer::Yes);
    // A failed write keeps the document modified and returns false, so the caller must not close.
    EXPECT_FALSE(doc.SaveModified([] { return std::nullopt; }));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(prompter.Shown().back(), "ERROR: Unable to write the properties file " + ctx.m_propPath +
                                           ".\n\ncannot create a temporary file beside it: No such file or directory");
}

TEST_F(PropertiesFile, OnlyRegularFilesOfAPlausibleSizeAreRead) {
    const std::string fifo = PathOf("Tarvik.qiv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer appears, so its type has to be checked
    // before it is opened.
    EXPECT_EQ(doc.ReadPropertiesFile(fifo), LoadNotAFile);  // at once, with no writer on the FIFO
    EXPECT_EQ(doc.ReadPropertiesFile(dir.string()), LoadNotAFile);
    const std::string huge = PathOf("huge.qiv");
    // The temporary stream creates the empty file, and the comma yields its path for resize_file,
    // which extends it one byte past the limit.
    fs::resize_file((std::ofstream(huge), huge), kMaxPropertiesBytes + 1);
    EXPECT_EQ(doc.ReadPropertiesFile(huge), LoadTooLarge);
    EXPECT_EQ(CTarvikDoc::LoadNote(LoadNotAFile),
              "Note: Unable to open the properties file \"Tarvik.qiv\".\n\nIt is not a regular file.  Default "
              "configuration information will be used.\n");
    EXPECT_NE(CTarvikDoc::LoadNote(LoadTooLarge).find("larger than any properties file"), std::string::npos);
}

TEST_F(PropertiesFile, LoadNotes) {
    EXPECT_EQ(CTarvikDoc::LoadNote(LoadMissingOrShort),
              "Note: Unable to open the properties file \"Tarvik.qiv\".\n\nDefault configuration information will be used.\n");
    EXPECT_EQ(CTarvikDoc::LoadNote(LoadWrongVersion),
              "Note: Unable to open the properties file \"Tarvik.qiv\".\n\nFile version is incorrect.  Default "
              "configuration information will be used.\n");
    EXPECT_NE(CTarvikDoc::LoadNote(LoadCorrupt).find("File is invalid or corrupt."), std::string::npos);
    // States that need no note give an empty string.
    EXPECT_EQ(CTarvikDoc::LoadNote(LoadOk), "");
    EXPECT_EQ(CTarvikDoc::LoadNote(LoadDevicesWithoutEntry), "");
}

}  // namespace
