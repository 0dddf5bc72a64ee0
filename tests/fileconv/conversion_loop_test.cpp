#include "fileconv/conversion_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fileconv/platform_file.h"
#include "fileconv/readers/ascii_layout.h"
#include "fileconv/readers/csv_reader.h"
#include "fileconv/readers/gpx_reader.h"
#include "fileconv/readers/line_records.h"
#include "fileconv/readers/waypoint_layout.h"
#include "tests/fileconv/test_support.h"

namespace quelbex {
namespace {

struct LoopRun {
    std::string bytes;
    PointConversion last;
    ConversionSummary summary;
};

LoopRun RunLoop(const std::string& input, bool flushEveryLine, bool waypoint,
                ConversionMethod method = ConversionMethod::Published) {
    std::FILE* in = quelbex::testing::AnonymousFile();
    std::FILE* out = quelbex::testing::AnonymousFile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    LoopRun run;
    {
        TextInput text(in);
        ResultOutput output(out, flushEveryLine);
        OutputOptions options;
        options.GeographicColumns = true;
        options.WgsColumns = true;
        LineRecords records(text, waypoint ? ParseWaypointPlusLine : ParseAsciiLine);
        run.summary = ConvertRecords(records, output, options, run.last, WriteResultLine, method);
        output.Flush();
    }
    std::rewind(out);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
        run.bytes.append(buffer, n);
    }
    std::fclose(in);
    std::fclose(out);
    return run;
}

// The way back's loop on "id, A, B" lines, the default columns.
LoopRun RunInverseLoop(const std::string& input, bool flushEveryLine, ConversionMethod method) {
    std::FILE* in = quelbex::testing::AnonymousFile();
    std::FILE* out = quelbex::testing::AnonymousFile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    LoopRun run;
    {
        TextInput text(in);
        ResultOutput output(out, flushEveryLine);
        SjtskLineRecords records(text, ParseSjtskAsciiLine);
        InverseConversion last;
        run.summary =
            ConvertRecords(records, output, OutputOptions{}, last, WriteResultLine, method);
        output.Flush();
    }
    std::rewind(out);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
        run.bytes.append(buffer, n);
    }
    std::fclose(in);
    std::fclose(out);
    return run;
}

// Buffered output converts records two at a time; it must give the very same bytes, record state
// and summary as the line-by-line output, for odd and even record counts and around skipped
// lines.
TEST(ConversionLoops, PairedAndSingleConversionGiveTheSameResult) {
    const std::string ascii[] = {
        "",
        "1, 14.5, 50.1\n",
        "1, 14.5, 50.1\n2, 15.25, 49.75, rest\n",
        "1, 14.5, 50.1\nbad line\n2, 15.25, 49.75\n\n3, 16, 49\n",
        "a, 12.1, 48.6\nb, 18.9, 51.05\nc, 13, 50\nd, 17.5, 49.2\ne, 14, 50.5",
    };
    for (const std::string& input : ascii) {
        const LoopRun single = RunLoop(input, true, false);
        const LoopRun paired = RunLoop(input, false, false);
        EXPECT_EQ(paired.bytes, single.bytes) << input;
        EXPECT_EQ(std::memcmp(&paired.last, &single.last, sizeof single.last), 0) << input;
        EXPECT_EQ(paired.summary.RecordsWritten, single.summary.RecordsWritten);
        EXPECT_EQ(paired.summary.FirstSkipped, single.summary.FirstSkipped);
    }
    const std::string waypoint = "14.5,50.1,P1,x\n15,49,P2,y\n16,48.9,P3,z\n";
    EXPECT_EQ(RunLoop(waypoint, false, true).bytes, RunLoop(waypoint, true, true).bytes);
}

// Points outside the ČÚZK table (Wien, Dresden) get no line and are noted by line number, alone,
// as the first or the second of a pair, and last; the lines of the others are exactly those of
// an input without them, one at a time and in pairs alike.
TEST(ConversionLoops, CuzkMethodNotesPointsOutsideTheTableAndWritesTheRest) {
    const std::string wien = "W, 16.3738, 48.2082\n", dresden = "D, 13.7373, 51.0504\n";
    const std::string praha = "P, 14.4213, 50.0875\n", brno = "B, 16.6068, 49.1951\n";
    struct Case {
        std::string input, without;
        std::vector<std::uint64_t> outside;
    };
    const Case cases[] = {
        {wien, "", {1}},
        {praha + wien, praha, {2}},
        {wien + praha, praha, {1}},
        {praha + wien + "bad\n" + brno + dresden, praha + brno, {2, 5}},
        {dresden + wien + praha + brno + wien, praha + brno, {1, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const LoopRun expected = RunLoop(c.without, true, false, ConversionMethod::Cuzk);
        for (const bool flushEveryLine : {true, false}) {
            const LoopRun run = RunLoop(c.input, flushEveryLine, false, ConversionMethod::Cuzk);
            EXPECT_EQ(run.bytes, expected.bytes);
            EXPECT_EQ(run.summary.RecordsWritten, expected.summary.RecordsWritten);
            EXPECT_EQ(run.summary.FirstOutside, c.outside);
            EXPECT_EQ(run.summary.OutsideCount, c.outside.size());
        }
    }
    // The way back in the same way: Wien and Dresden as the published method places them.
    const std::string wienPair = "W, -627260.179, -1267963.977\n";
    const std::string dresdenPair = "D, -775694.268, -930147.218\n";
    const std::string prahaPair = "P, -742805.791228, -1043009.534334\n";
    const std::string brnoPair = "B, -598248.945219, -1160744.664173\n";
    const Case pairs[] = {
        {wienPair, "", {1}},
        {prahaPair + wienPair + "bad\n" + brnoPair + dresdenPair, prahaPair + brnoPair, {2, 5}},
        {dresdenPair + wienPair + prahaPair + brnoPair + wienPair, prahaPair + brnoPair, {1, 2, 5}},
    };
    for (const Case& c : pairs) {
        SCOPED_TRACE(c.input);
        const LoopRun expected = RunInverseLoop(c.without, true, ConversionMethod::Cuzk);
        for (const bool flushEveryLine : {true, false}) {
            const LoopRun run = RunInverseLoop(c.input, flushEveryLine, ConversionMethod::Cuzk);
            EXPECT_EQ(run.bytes, expected.bytes);
            EXPECT_EQ(run.summary.RecordsWritten, expected.summary.RecordsWritten);
            EXPECT_EQ(run.summary.FirstOutside, c.outside);
            EXPECT_EQ(run.summary.OutsideCount, c.outside.size());
        }
    }
    // Praha's reference point comes back to its ETRS89 degrees, to the nine decimals written.
    EXPECT_EQ(RunInverseLoop(prahaPair, false, ConversionMethod::Cuzk).bytes,
              "P,14.421300000,50.087500000,\r\n");
    EXPECT_EQ(RunInverseLoop(wienPair, false, ConversionMethod::Published).summary.RecordsWritten,
              1u);

    // The method is the loop's to choose: the published one converts Wien too.
    EXPECT_EQ(RunLoop(wien, false, false).summary.RecordsWritten, 1u);
    EXPECT_NE(RunLoop(praha, false, false).bytes,
              RunLoop(praha, false, false, ConversionMethod::Cuzk).bytes);
}

}  // namespace
}  // namespace quelbex

namespace quelbex {
namespace {

// Blocks on threads must count lines, records and skipped and outside points as one record
// after another does.
void ExpectSameCounts(const ConversionSummary& many, const ConversionSummary& one) {
    EXPECT_EQ(many.Lines, one.Lines);
    EXPECT_EQ(many.RecordsWritten, one.RecordsWritten);
    EXPECT_EQ(many.SkippedCount, one.SkippedCount);
    EXPECT_EQ(many.FirstSkipped, one.FirstSkipped);
    EXPECT_EQ(many.OutsideCount, one.OutsideCount);
    EXPECT_EQ(many.FirstOutside, one.FirstOutside);
}

// Notes how many bytes the output file holds each time the loop asks for the next record.
class WatchingSource : public RecordSource {
  public:
    WatchingSource(RecordSource& inner, const std::string& outputName)
        : inner_(inner), outputName_(outputName) {}

    // -1 when the file cannot be opened while the loop writes it.
    RecordStatus Next(PointRecord& record) override {
        std::FILE* file = platform::OpenForReading(outputName_);
        if (file == nullptr) {
            SizesSeen.push_back(-1);
        } else {
            std::fseek(file, 0, SEEK_END);
            SizesSeen.push_back(std::ftell(file));
            std::fclose(file);
        }
        return inner_.Next(record);
    }
    std::uint64_t LinesRead() const override { return inner_.LinesRead(); }
    bool ReadFailed() const override { return inner_.ReadFailed(); }

    std::vector<long> SizesSeen;

  private:
    RecordSource& inner_;
    std::string outputName_;
};

TEST(ConversionLoops, FlushesEachLineBeforeReadingTheNext) {
    const std::string input = "1, 14.5, 50.1\nbad\n2, 15.25, 49.75\n3, 16, 49\n";
    std::FILE* in = quelbex::testing::AnonymousFile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    // A file of its own folder, which other programs may read while it is written (Windows
    // too: the C library opens files for shared reading).
    testing::ScratchDir dir;
    const std::string name = dir / "out.csv";
    std::FILE* out = platform::OpenForWriting(name);
    ASSERT_NE(out, nullptr);
    OutputOptions options;
    PointConversion record;
    TextInput text(in);
    LineRecords lines(text, ParseAsciiLine);
    WatchingSource watched(lines, name);
    ResultOutput output(out, true);
    const ConversionSummary summary = ConvertRecords(watched, output, options, record);
    std::fclose(out);
    std::fclose(in);

    ASSERT_EQ(summary.RecordsWritten, 3u);
    // Asked before the first record, then after each record or bad line: each record's line is
    // in the file when the next is asked for.
    ASSERT_EQ(watched.SizesSeen.size(), 5u);
    EXPECT_EQ(watched.SizesSeen[0], 0);
    EXPECT_GT(watched.SizesSeen[1], watched.SizesSeen[0]);
    EXPECT_EQ(watched.SizesSeen[2], watched.SizesSeen[1]);  // the bad line wrote nothing
    EXPECT_GT(watched.SizesSeen[3], watched.SizesSeen[2]);
    EXPECT_GT(watched.SizesSeen[4], watched.SizesSeen[3]);
}

}  // namespace
}  // namespace quelbex

namespace quelbex {
namespace {

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        bytes.append(buffer, n);
    }
    return bytes;
}

std::unique_ptr<RecordSource> OpenAsciiLines(TextInput& in) {
    return std::make_unique<LineRecords>(in, ParseAsciiLine);
}

std::unique_ptr<SjtskRecordSource> OpenSjtskLines(TextInput& in) {
    return std::make_unique<SjtskLineRecords>(in, ParseSjtskAsciiLine);
}

// Blocks on threads against one record after another, for line ends of every kind where a block
// may be cut (CR LF split by a cut, lone CRs, blank lines, a Ctrl-Z), bad lines beyond the twenty
// kept and points outside the ČÚZK table.
TEST(ConversionLoops, BlocksOnThreadsGiveTheSameResultAsOneRecordAfterAnother) {
    std::string input;
    const char* ends[] = {"\n", "\r\n", "\r", "\r\n\r\n", "\n\r", " \t\n"};
    for (int i = 0; i < 400; ++i) {
        if (i % 13 == 5) {
            input += "not a point";
        } else if (i % 41 == 7) {
            input += "W, 16.3738, 48.2082";  // Wien
        } else {
            input += std::to_string(i) + ", " + std::to_string(12.2 + i % 60 * 0.11) + ", " +
                     std::to_string(48.7 + i % 23 * 0.1) + (i % 3 ? ", rest" : "");
        }
        input += ends[i % 6];
    }
    const std::string inputs[] = {"", "1, 14.5, 50.1", input, input + "\x1a" + "9, 15, 50\n",
                                  input.substr(0, input.size() / 2) + "\x1a"};
    struct Run {
        std::string bytes;
        ConversionSummary summary;
        PointConversion last;
    };
    const auto run = [](const std::string& text, ConversionMethod method,
                        const BlockSettings* blocks) {
        std::FILE* in = quelbex::testing::AnonymousFile();
        std::FILE* out = quelbex::testing::AnonymousFile();
        std::fwrite(text.data(), 1, text.size(), in);
        std::rewind(in);
        Run r;
        {
            TextInput lines(in);
            ResultOutput output(out, false);
            OutputOptions options;
            options.WgsColumns = true;
            if (blocks != nullptr) {
                r.summary = ConvertRecordBlocks(lines, {OpenAsciiLines}, output, options, r.last,
                                                WriteResultLine, method, *blocks);
            } else {
                LineRecords records(lines, ParseAsciiLine);
                r.summary =
                    ConvertRecords(records, output, options, r.last, WriteResultLine, method);
            }
            output.Flush();
        }
        r.bytes = ReadAll(out);
        std::fclose(in);
        std::fclose(out);
        return r;
    };
    for (const std::string& text : inputs) {
        for (const ConversionMethod method :
             {ConversionMethod::Published, ConversionMethod::Cuzk}) {
            const Run one = run(text, method, nullptr);
            for (const BlockSettings blocks :
                 {BlockSettings{1, 1}, BlockSettings{2, 1}, BlockSettings{2, 3},
                  BlockSettings{3, 50}, BlockSettings{2, 1 << 20}}) {
                SCOPED_TRACE(std::to_string(blocks.Threads) + " threads, blocks of " +
                             std::to_string(blocks.BlockBytes) + ", " +
                             std::to_string(text.size()) + " bytes");
                const Run many = run(text, method, &blocks);
                EXPECT_EQ(many.bytes, one.bytes);
                ExpectSameCounts(many.summary, one.summary);
                EXPECT_EQ(std::memcmp(&many.last, &one.last, sizeof one.last), 0);
            }
        }
    }
}

// A source whose texts live in its own buffer, rewritten by every Next, as a reader that unquotes
// does: records held back for the next ones must keep their own copies.
class OwnTextRecords : public RecordSource {
  public:
    explicit OwnTextRecords(TextInput& in) : lines_(in, ParseAsciiLine) {}

    RecordStatus Next(PointRecord& record) override {
        const RecordStatus status = lines_.Next(record);
        id_.assign(record.Id);
        id_ += "'";
        rest_.assign(record.Rest);
        record.Id = id_;
        record.Rest = rest_;
        return status;
    }
    std::uint64_t LinesRead() const override { return lines_.LinesRead(); }
    bool ReadFailed() const override { return lines_.ReadFailed(); }

  private:
    LineRecords lines_;
    std::string id_;
    std::string rest_;
};

std::unique_ptr<RecordSource> OpenOwnTexts(TextInput& in) {
    return std::make_unique<OwnTextRecords>(in);
}

TEST(ConversionLoops, HeldRecordsKeepTextsThatTheSourceRewrites) {
    std::string input;
    std::string expectedIds;
    for (int i = 0; i < 30; ++i) {
        input += "p" + std::to_string(i) + ", 14." + std::to_string(i) + ", 50.1, rest" +
                 std::to_string(i) + "\n";
        expectedIds += "p" + std::to_string(i) + "'| rest" + std::to_string(i) + "\r|";
    }
    for (const BlockSettings blocks : {BlockSettings{1, 1 << 20}, BlockSettings{2, 64}}) {
        std::FILE* in = quelbex::testing::AnonymousFile();
        std::FILE* out = quelbex::testing::AnonymousFile();
        std::fwrite(input.data(), 1, input.size(), in);
        std::rewind(in);
        {
            TextInput lines(in);
            ResultOutput output(out, false);
            PointConversion last;
            ConvertRecordBlocks(lines, {OpenOwnTexts}, output, OutputOptions{}, last,
                                WriteResultLine, ConversionMethod::Published, blocks);
            output.Flush();
        }
        std::istringstream written(ReadAll(out));
        std::string ids;
        for (std::string line; std::getline(written, line);) {
            ids += line.substr(0, line.find(',')) + "|" + line.substr(line.rfind(',') + 1) + "|";
        }
        EXPECT_EQ(ids, expectedIds) << blocks.Threads << " threads";
        std::fclose(in);
        std::fclose(out);
    }
}

// ASCII lines whose source fails at a line "boom", as a source may fail (out of memory, say).
std::unique_ptr<RecordSource> OpenFailingAtBoom(TextInput& in) {
    struct Source : RecordSource {
        explicit Source(TextInput& in) : lines(in, ParseAsciiLine) {}
        RecordStatus Next(PointRecord& record) override {
            const RecordStatus status = lines.Next(record);
            if (status == RecordStatus::Bad && record.Rest == "boom") {
                throw std::runtime_error("boom");
            }
            return status;
        }
        std::uint64_t LinesRead() const override { return lines.LinesRead(); }
        bool ReadFailed() const override { return lines.ReadFailed(); }
        LineRecords lines;
    };
    return std::make_unique<Source>(in);
}

// An error on a converting thread stops every thread and reaches the caller once; the lines of
// the blocks before it are written, none after it.
TEST(ConversionLoops, AnErrorInABlockStopsTheThreadsAndIsThrownOnce) {
    std::string input;
    for (int i = 0; i < 2000; ++i) {
        input += i == 1500 ? "boom\n" : std::to_string(i) + ", 14.5, 50.1\n";
    }
    std::FILE* in = quelbex::testing::AnonymousFile();
    std::FILE* out = quelbex::testing::AnonymousFile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    {
        TextInput lines(in);
        ResultOutput output(out, false);
        PointConversion record;
        EXPECT_THROW(
            ConvertRecordBlocks(lines, {OpenFailingAtBoom}, output, OutputOptions{}, record,
                                WriteResultLine, ConversionMethod::Published, {2, 1000}),
            std::runtime_error);
        output.Flush();
    }
    const std::string written = ReadAll(out);
    EXPECT_EQ(written.find("1499,"), std::string::npos);
    EXPECT_EQ(written.rfind("0,", 0), 0u);
    std::fclose(in);
    std::fclose(out);
}

// The way back in blocks: the same bytes and bad lines.
TEST(ConversionLoops, TheWayBackInBlocksGivesTheSameBytes) {
    std::string input;
    for (int i = 0; i < 300; ++i) {
        input += i % 17 == 3 ? std::string("x, 1, 2")
                             : std::to_string(i) + ", " + std::to_string(-700000 - i * 731) + ", " +
                                   std::to_string(-1000000 - i * 577);
        input += i % 2 ? "\r\n" : "\n";
    }
    std::string bytes[2];
    ConversionSummary summaries[2];
    for (int blocks = 0; blocks < 2; ++blocks) {
        std::FILE* in = quelbex::testing::AnonymousFile();
        std::FILE* out = quelbex::testing::AnonymousFile();
        std::fwrite(input.data(), 1, input.size(), in);
        std::rewind(in);
        {
            TextInput lines(in);
            ResultOutput output(out, false);
            InverseConversion record;
            if (blocks == 1) {
                summaries[blocks] =
                    ConvertRecordBlocks(lines, {OpenSjtskLines}, output, OutputOptions{}, record,
                                        WriteResultLine, ConversionMethod::Published, {2, 100});
            } else {
                SjtskLineRecords records(lines, ParseSjtskAsciiLine);
                summaries[blocks] = ConvertRecords(records, output, OutputOptions{}, record,
                                                   WriteResultLine, ConversionMethod::Published);
            }
            output.Flush();
        }
        bytes[blocks] = ReadAll(out);
        std::fclose(in);
        std::fclose(out);
    }
    EXPECT_EQ(bytes[1], bytes[0]);
    EXPECT_EQ(summaries[1].FirstSkipped, summaries[0].FirstSkipped);
    EXPECT_EQ(summaries[1].RecordsWritten, 282u);
}

// A GPX track of `points` points (every 19th without lon, every 31st in Wien, outside the ČÚZK
// table), some named, with ele and time, CR LF and LF mixed; `end` follows the last point.
std::string GpxTrack(int points, const std::string& end) {
    std::string gpx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><trkseg>\r\n";
    for (int i = 0; i < points; ++i) {
        const std::string lat = i % 31 == 30 ? "48.2082" : std::to_string(48.7 + i % 23 * 0.1);
        const std::string lon = i % 31 == 30 ? "16.3738" : std::to_string(12.2 + i % 60 * 0.11);
        gpx += "<trkpt lat=\"" + lat + (i % 19 == 7 ? "\">" : "\" lon=\"" + lon + "\">") +
               (i % 7 == 0 ? "<name>bod, " + std::to_string(i) + "</name>" : "") + "<ele>" +
               std::to_string(200 + i) + "</ele><time>2024-06-11T10:00:00Z</time></trkpt>" +
               (i % 2 ? "\n" : "\r\n");
    }
    return gpx + end;
}

struct StreamRun {
    std::string bytes;
    ConversionSummary summary;
    PointConversion last;
};

// The records of `gpx` converted one after another (no `blocks`) or in blocks on threads.
StreamRun RunGpx(const std::string& gpx, ConversionMethod method, const BlockSettings* blocks) {
    std::FILE* out = quelbex::testing::AnonymousFile();
    StreamRun r;
    {
        TextInput input(gpx);
        GpxReader reader(input, 100);
        ResultOutput output(out, false);
        OutputOptions options;
        options.WgsColumns = true;
        options.Quoting = TextQuoting::IdAndRest;
        r.summary = blocks != nullptr
                        ? ConvertRecordBlocks(reader, output, options, r.last, WriteResultLine,
                                              method, *blocks)
                        : ConvertRecords(reader, output, options, r.last, WriteResultLine, method);
        output.Flush();
    }
    r.bytes = ReadAll(out);
    std::fclose(out);
    return r;
}

// Records read as one stream (GPX) and converted in blocks of records on threads, against one
// record after another: the same bytes, summary, fault and last record, for a whole file, one
// broken off inside a point, one whose fault comes late (an entity declared after the points),
// and no file at all.
TEST(ConversionLoops, RecordsReadAsOneStreamGiveTheSameResultInBlocks) {
    const std::string inputs[] = {
        GpxTrack(600, "</trkseg></trk></gpx>\r\n"),
        GpxTrack(600, "<trkpt lat=\"50\" lo"),
        GpxTrack(300, "</trkseg></trk><!DOCTYPE x [<!ENTITY a \"b\">]></gpx>"),
        "",
    };
    for (const std::string& gpx : inputs) {
        for (const ConversionMethod method :
             {ConversionMethod::Published, ConversionMethod::Cuzk}) {
            const StreamRun one = RunGpx(gpx, method, nullptr);
            for (const BlockSettings blocks :
                 {BlockSettings{1, 1}, BlockSettings{2, 1}, BlockSettings{2, 300},
                  BlockSettings{3, 5000}, BlockSettings{2, 1 << 20}}) {
                SCOPED_TRACE(std::to_string(blocks.Threads) + " threads, blocks of " +
                             std::to_string(blocks.BlockBytes) + ", " + std::to_string(gpx.size()) +
                             " bytes");
                const StreamRun many = RunGpx(gpx, method, &blocks);
                EXPECT_EQ(many.bytes, one.bytes);
                ExpectSameCounts(many.summary, one.summary);
                EXPECT_EQ(many.summary.Fault, one.summary.Fault);
                EXPECT_EQ(many.summary.ReadFailed, one.summary.ReadFailed);
                EXPECT_EQ(std::memcmp(&many.last, &one.last, sizeof one.last), 0);
            }
        }
    }
}

// A source that fails at its 1500th record, as a reader may fail (out of memory, say): the error
// reaches the caller once, the threads stopped, after the blocks filled before it are written.
TEST(ConversionLoops, AnErrorWhileRecordsAreReadStopsTheThreadsAndIsThrownOnce) {
    struct FailingSource : RecordSource {
        RecordStatus Next(PointRecord& record) override {
            if (++count == 1500) {
                throw std::runtime_error("boom");
            }
            record = PointRecord{};
            id = std::to_string(count);
            record.Id = id;
            record.Longitude = 14.5;
            record.Latitude = 50.1;
            record.Line = count;
            return RecordStatus::Record;
        }
        std::uint64_t LinesRead() const override { return count; }
        bool ReadFailed() const override { return false; }
        std::uint64_t count = 0;
        std::string id;
    };
    for (const BlockSettings blocks : {BlockSettings{2, 1000}, BlockSettings{3, 64}}) {
        std::FILE* out = quelbex::testing::AnonymousFile();
        {
            FailingSource source;
            ResultOutput output(out, false);
            PointConversion record;
            EXPECT_THROW(ConvertRecordBlocks(source, output, OutputOptions{}, record,
                                             WriteResultLine, ConversionMethod::Published, blocks),
                         std::runtime_error);
            output.Flush();
        }
        // whole lines of the records 1, 2, … in order; only the unfinished block is missing
        std::istringstream written(ReadAll(out));
        int lines = 0;
        for (std::string line; std::getline(written, line);) {
            ++lines;
            ASSERT_EQ(line.substr(0, line.find(',')), std::to_string(lines));
            ASSERT_TRUE(line.ends_with("\r"));
        }
        EXPECT_GT(lines, 1400);
        EXPECT_LT(lines, 1500);
        std::fclose(out);
    }
}

// The spreadsheet's reader over a block, noting the largest block that any reader was given.
struct MeasuredCsv : RecordSource {
    static inline std::atomic<std::size_t> Largest = 0;

    explicit MeasuredCsv(TextInput& block) {
        char buffer[4096];
        for (std::size_t n; (n = block.ReadBytes(buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, n);
        }
        std::size_t seen = Largest;
        while (bytes.size() > seen && !Largest.compare_exchange_weak(seen, bytes.size())) {
        }
        in = std::make_unique<TextInput>(bytes);
    }
    RecordStatus Next(PointRecord& record) override { return inner->Next(record); }
    std::uint64_t LinesRead() const override { return inner->LinesRead(); }
    bool ReadFailed() const override { return inner->ReadFailed(); }
    InputTitles Titles() override { return inner->Titles(); }

    std::string bytes;
    std::unique_ptr<TextInput> in;  // over `bytes`, once they are read
    std::unique_ptr<RecordSource> inner;
};

std::unique_ptr<RecordSource> OpenMeasured(TextInput& block) {
    auto source = std::make_unique<MeasuredCsv>(block);
    source->inner = std::make_unique<CsvReader>(*source->in);
    return source;
}
std::unique_ptr<RecordSource> OpenMeasuredLater(TextInput& block, const RecordSource& start) {
    auto source = std::make_unique<MeasuredCsv>(block);
    source->inner = OpenCsvLater(*source->in, *static_cast<const MeasuredCsv&>(start).inner);
    return source;
}
std::unique_ptr<RecordSource> OpenMeasuredStart(TextInput& block, const RecordSource& start,
                                                bool fileStart) {
    auto source = std::make_unique<MeasuredCsv>(block);
    source->inner =
        OpenCsvStart(*source->in, *static_cast<const MeasuredCsv&>(start).inner, fileStart);
    return source;
}

// A spreadsheet whose first two non-blank lines lie 300 KiB of blank lines apart, or come after
// them: the start is settled without holding those lines, so no reader is given more than about
// two blocks, and the bytes and bad lines are those of one record after another.
TEST(ConversionLoops, TheSpreadsheetsStartIsSettledWithoutHoldingTheBlankLinesBetween) {
    const std::string blanks = [] {
        std::string lines;
        for (int i = 0; lines.size() < 300 * 1024; ++i) {
            lines += i % 3 == 0 ? " \t\r\n" : i % 3 == 1 ? "\n" : "\r\n";
        }
        return lines;
    }();
    const std::string data = "1;14,42;50,08;a\r\n2\t16.6\t49.19\r\n3;15;50;c\r\n";
    const std::string inputs[] = {
        "Bod;x;y;z\r\n" + blanks + data,
        "x\ty\tz\r\n" + blanks + data,  // a title under tabs, but the second line says semicolons
        blanks + "Bod;x;y;z\r\n" + blanks + data,
        "\xEF\xBB\xBF\r\n" + blanks + "Bod\tx\ty\r\n" + data,
        blanks + "1;14,42;50,08\r\n",
    };
    constexpr std::size_t kBlockBytes = 4096;
    for (const std::string& text : inputs) {
        std::string bytes[2];
        ConversionSummary summaries[2];
        MeasuredCsv::Largest = 0;
        for (int blocks = 0; blocks < 2; ++blocks) {
            std::FILE* in = quelbex::testing::AnonymousFile();
            std::FILE* out = quelbex::testing::AnonymousFile();
            std::fwrite(text.data(), 1, text.size(), in);
            std::rewind(in);
            {
                TextInput lines(in);
                ResultOutput output(out, false);
                OutputOptions options;
                options.HeaderLine = true;
                PointConversion record;
                if (blocks == 1) {
                    const BlockRecords<PointRecord> records{
                        OpenMeasured,
                        {true, OpenMeasuredLater, CsvStartLines, 2, OpenMeasuredStart}};
                    summaries[1] = ConvertRecordBlocks(
                        lines, records, output, options, record, WriteResultLine,
                        ConversionMethod::Published, {2, kBlockBytes},
                        [&](InputTitles titles) { WriteHeader(output, options, titles); });
                } else {
                    CsvReader reader(lines);
                    WriteHeader(output, options, reader.Titles());
                    summaries[0] = ConvertRecords(reader, output, options, record);
                }
                output.Flush();
            }
            bytes[blocks] = ReadAll(out);
            std::fclose(in);
            std::fclose(out);
        }
        EXPECT_EQ(bytes[1], bytes[0]);
        EXPECT_EQ(summaries[1].Lines, summaries[0].Lines);
        EXPECT_EQ(summaries[1].FirstSkipped, summaries[0].FirstSkipped);
        EXPECT_EQ(summaries[1].RecordsWritten, summaries[0].RecordsWritten);
        EXPECT_LT(MeasuredCsv::Largest, 3 * kBlockBytes);
    }
}

}  // namespace
}  // namespace quelbex
