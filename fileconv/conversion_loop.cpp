#include "fileconv/conversion_loop.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <optional>
#include <string>

#include "fileconv/block_cutter.h"
#include "fileconv/block_pool.h"
#include "fileconv/packed_records.h"
#include "transform/angle.h"

namespace quelbex {

namespace {

// The two directions as the loop sees them: the record read, the record of every value
// computed, and how one or kLaneCount records are converted by a method.
struct ForwardChain {
    using Record = PointRecord;
    using Conversion = PointConversion;
    using Writer = ForwardRecordWriter;

    // LonWgs/LatWgs keep the degrees as read.
    static MethodOutcome Convert(ConversionMethod method, Conversion& c, const Record& r) {
        c.LonWgs = r.Longitude;
        c.LatWgs = r.Latitude;
        return ConvertWith(method, c, DegreesToRadians(r.Latitude), DegreesToRadians(r.Longitude),
                           r.Height);
    }
    static BatchOutcome ConvertBatch(ConversionMethod method, Conversion* const (&c)[kLaneCount],
                                     const Record* const (&r)[kLaneCount]) {
        double latitudes[kLaneCount], longitudes[kLaneCount];
        std::optional<double> heights[kLaneCount];
        for (int i = 0; i < kLaneCount; ++i) {
            c[i]->LonWgs = r[i]->Longitude;
            c[i]->LatWgs = r[i]->Latitude;
            latitudes[i] = DegreesToRadians(r[i]->Latitude);
            longitudes[i] = DegreesToRadians(r[i]->Longitude);
            heights[i] = r[i]->Height;
        }
        return ConvertBatchWith(method, c, latitudes, longitudes, heights);
    }
};

struct InverseChain {
    using Record = SjtskRecord;
    using Conversion = InverseConversion;
    using Writer = InverseRecordWriter;

    static MethodOutcome Convert(ConversionMethod method, Conversion& c, const Record& r) {
        return ConvertInverseWith(method, c, r.X, r.Y, r.Height);
    }
    static BatchOutcome ConvertBatch(ConversionMethod method, Conversion* const (&c)[kLaneCount],
                                     const Record* const (&r)[kLaneCount]) {
        double xs[kLaneCount], ys[kLaneCount];
        std::optional<double> heights[kLaneCount];
        for (int i = 0; i < kLaneCount; ++i) {
            xs[i] = r[i]->X;
            ys[i] = r[i]->Y;
            heights[i] = r[i]->Height;
        }
        return ConvertInverseBatchWith(method, c, xs, ys, heights);
    }
};

// True when `text` lies within `bytes` (an empty text needs no bytes at all).
bool Within(std::string_view text, std::string_view bytes) {
    if (text.empty()) {
        return true;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    return at >= begin && at - begin <= bytes.size() && text.size() <= bytes.size() - (at - begin);
}

// A record held back to be converted together with the next ones. Its texts are copied unless
// they lie in `lasting`, bytes that outlive the loop (a block's input): otherwise what they point
// into may be gone once the next record is read.
template <class Record>
struct HeldRecord {
    std::string Id;
    std::string Rest;
    Record Values;  // its Id and Rest point into `lasting` or the strings above

    void Hold(const Record& r, std::string_view lasting) {
        Values = r;
        if (!Within(r.Id, lasting)) {
            Id.assign(r.Id);
            Values.Id = Id;
        }
        if (!Within(r.Rest, lasting)) {
            Rest.assign(r.Rest);
            Values.Rest = Rest;
        }
    }
};

// Counts a line that was not converted and keeps its number while there is room.
void NoteLine(std::vector<std::uint64_t>& kept, std::uint64_t& count, std::uint64_t line) {
    if (kept.size() < ConversionSummary::kKeptLineNumbers) {
        kept.push_back(line);
    }
    ++count;
}

template <class Chain>
ConversionSummary ConvertRecordsOf(BasicRecordSource<typename Chain::Record>& records,
                                   ResultOutput& output, const OutputOptions& options,
                                   typename Chain::Conversion& record,
                                   typename Chain::Writer writeLine, ConversionMethod method,
                                   std::string_view lasting = {}) {
    using Record = typename Chain::Record;
    using Conversion = typename Chain::Conversion;
    ConversionSummary summary;
    // Writes the line of a converted record, notes a refused one. False once a write failed.
    const auto deliver = [&](MethodOutcome outcome, const Record& r, const Conversion& conversion) {
        if (outcome != MethodOutcome::Converted) {
            NoteLine(summary.FirstOutside, summary.OutsideCount, r.Line);
            return true;
        }
        writeLine(output, r.Id, r.Rest, conversion, options);
        if (output.Failed()) {
            summary.WriteFailed = true;
            return false;
        }
        ++summary.RecordsWritten;
        return true;
    };
    const auto finish = [&] {
        summary.Lines = records.LinesRead();
        summary.ReadFailed = records.ReadFailed();
        summary.Fault = records.FaultMessage();
        return summary;
    };
    // Buffered output takes records kLaneCount at a time: the others are held back (HeldRecord)
    // until the last.
    constexpr std::size_t kHeld = kLaneCount - 1;
    const std::size_t group = output.FlushesEveryLine() ? 1 : kLaneCount;
    HeldRecord<Record> held[kHeld];
    Conversion heldConversions[kHeld];
    std::size_t heldCount = 0;

    Record r;
    for (RecordStatus status; (status = records.Next(r)) != RecordStatus::End;) {
        if (status == RecordStatus::Bad) {
            NoteLine(summary.FirstSkipped, summary.SkippedCount, r.Line);
            continue;
        }
        if (heldCount + 1 < group) {
            held[heldCount++].Hold(r, lasting);
            continue;
        }
        if (group == 1) {
            if (!deliver(Chain::Convert(method, record, r), r, record)) {
                return finish();
            }
            continue;
        }
        // The last goes into `record`, which then holds the last record's values.
        Conversion* conversions[kLaneCount];
        const Record* read[kLaneCount];
        for (std::size_t i = 0; i < kHeld; ++i) {
            conversions[i] = &heldConversions[i];
            read[i] = &held[i].Values;
        }
        conversions[kHeld] = &record;
        read[kHeld] = &r;
        const BatchOutcome outcomes = Chain::ConvertBatch(method, conversions, read);
        heldCount = 0;
        for (std::size_t i = 0; i < kLaneCount; ++i) {
            if (!deliver(outcomes[i], *read[i], *conversions[i])) {
                return finish();
            }
        }
    }
    for (std::size_t i = 0; i < heldCount; ++i) {
        if (!deliver(Chain::Convert(method, record, held[i].Values), held[i].Values, record)) {
            break;
        }
    }
    return finish();
}

// One block of whole lines and what became of it. Line numbers in Summary count from the block's
// first line.
template <class Conversion>
struct Block {
    ByteBuffer Input;
    ByteBuffer Output;
    ConversionSummary Summary;
    Conversion Last{};       // the values of the block's last record, when it had one
    bool First = false;      // the input's first block, or the one with its first settling line
    bool FileStart = false;  // the input's first block
    // A block of nothing but blank lines before the input's start is settled: only their number
    // is kept, and the block's bytes are let go.
    std::optional<std::uint64_t> CountedLines;
    bool Done = false;
    std::exception_ptr Error;

    bool HadRecord() const { return Summary.RecordsWritten + Summary.OutsideCount > 0; }
};

// Adds a block's summary to the whole input's, its line numbers shifted by the lines before it.
void AddBlock(ConversionSummary& whole, const ConversionSummary& block) {
    const auto addLines = [&](std::vector<std::uint64_t>& kept, std::uint64_t& count,
                              const std::vector<std::uint64_t>& lines, std::uint64_t blockCount) {
        for (const std::uint64_t line : lines) {
            if (kept.size() < ConversionSummary::kKeptLineNumbers) {
                kept.push_back(whole.Lines + line);
            }
        }
        count += blockCount;
    };
    addLines(whole.FirstSkipped, whole.SkippedCount, block.FirstSkipped, block.SkippedCount);
    addLines(whole.FirstOutside, whole.OutsideCount, block.FirstOutside, block.OutsideCount);
    whole.RecordsWritten += block.RecordsWritten;
    whole.Lines += block.Lines;
    if (whole.Fault.empty()) {
        whole.Fault = block.Fault;
    }
}

// How many blocks are in flight at a time and how long each is: each thread has a block, one
// more is being read and one written; at most about 4 MiB of input in flight (and what it
// becomes), however many threads there are.
struct BlockSizes {
    unsigned Threads;
    std::size_t MaxInFlight;
    std::size_t BlockBytes;

    explicit BlockSizes(const BlockSettings& settings)
        : Threads(std::clamp(settings.Threads, 1u, 64u)),
          MaxInFlight(std::size_t{Threads} + 2),
          BlockBytes(std::min(settings.BlockBytes,
                              std::max<std::size_t>(kInputInFlight / MaxInFlight, 4096))) {}

  private:
    static constexpr std::size_t kInputInFlight = 4 * 1024 * 1024;
};

// Converts the records of a block on a pool thread into its output, its summary and its last
// record's values; `own` is the thread's working record.
template <class Chain>
void ConvertBlock(BasicRecordSource<typename Chain::Record>& records,
                  Block<typename Chain::Conversion>& job, typename Chain::Conversion& own,
                  const OutputOptions& options, typename Chain::Writer writeLine,
                  ConversionMethod method) {
    ResultOutput out(std::move(job.Output));
    // Texts that lie in the block's input need no copy: it stays as it is while the block converts.
    job.Summary = ConvertRecordsOf<Chain>(records, out, options, own, writeLine, method,
                                          std::string_view(job.Input.data(), job.Input.size()));
    job.Output = out.TakeBytes();
    job.Last = own;
}

// The blocks of an input converted by a pool of `sizes.Threads` threads and written in the
// input's order: `fill(job)` fills the next block's Input on this thread, false at the end of the
// input; `convert(job, own)` converts a block on a pool thread (ConvertBlock). `held` are the
// input's first blocks, already filled. A failed write stops every thread; an error
// thrown while a block is converted, or filled (after the blocks before it are written), stops
// every thread and is thrown again here. The
// summary's line numbers are shifted by the lines of the blocks before (AddBlock); ReadFailed is
// left to the caller.
template <class Conversion, class Fill, class ConvertJob>
ConversionSummary ConvertInOrder(std::vector<std::unique_ptr<Block<Conversion>>> held, Fill&& fill,
                                 ConvertJob&& convert, ResultOutput& output, Conversion& record,
                                 const BlockSizes& sizes) {
    using Job = Block<Conversion>;

    std::deque<std::unique_ptr<Job>> inFlight;  // in input order
    std::vector<std::unique_ptr<Job>> spare;    // finished blocks, their buffers kept for reuse

    // Each thread converts with a working record of its own.
    auto work = [&convert, own = Conversion{}](Job& job) mutable { convert(job, own); };
    BlockPool<Job, decltype(work)> pool(sizes.Threads, work);
    const auto hand = [&](std::unique_ptr<Job> job) {
        Job& handed = *job;
        inFlight.push_back(std::move(job));
        pool.Hand(handed);
    };
    bool more = true;
    // An error while a block is filled ends the input there; the blocks before it are written
    // first, as one thread would have written their records before the error.
    std::exception_ptr fillError;
    for (std::unique_ptr<Job>& job : held) {
        hand(std::move(job));
    }
    ConversionSummary summary;
    for (;;) {
        while (more && inFlight.size() < sizes.MaxInFlight) {
            std::unique_ptr<Job> job = spare.empty() ? std::make_unique<Job>() : nullptr;
            if (!job) {
                job = std::move(spare.back());
                spare.pop_back();
                job->First = job->FileStart = false;
                job->CountedLines.reset();
            }
            try {
                more = fill(*job);
            } catch (...) {
                fillError = std::current_exception();
                more = false;
            }
            if (!more) {
                spare.push_back(std::move(job));
                break;
            }
            hand(std::move(job));
        }
        if (inFlight.empty()) {
            break;
        }
        Job& oldest = *inFlight.front();
        pool.Wait(oldest);
        if (oldest.Error) {
            std::rethrow_exception(oldest.Error);
        }
        AddBlock(summary, oldest.Summary);
        if (oldest.HadRecord()) {
            record = oldest.Last;
        }
        output.Put(std::string_view(oldest.Output.data(), oldest.Output.size()));
        if (output.Failed()) {
            summary.WriteFailed = true;
            break;
        }
        if (!oldest.Summary.Fault.empty()) {
            break;
        }
        spare.push_back(std::move(inFlight.front()));
        inFlight.pop_front();
    }
    if (fillError) {
        std::rethrow_exception(fillError);
    }
    return summary;
}

template <class Chain>
ConversionSummary ConvertBlocksOf(TextInput& input,
                                  const BlockRecords<typename Chain::Record>& records,
                                  ResultOutput& output, const OutputOptions& options,
                                  typename Chain::Conversion& record,
                                  typename Chain::Writer writeLine, ConversionMethod method,
                                  const BlockSettings& settings, const BlockInputBegin& begin) {
    using Record = typename Chain::Record;
    using Source = BasicRecordSource<Record>;
    using Conversion = typename Chain::Conversion;
    using Job = Block<Conversion>;

    const BlockReading<Record>& reading = records.Reading;
    // The source of the input's start, read as far as its titles, for the later blocks.
    std::string startBytes;
    std::unique_ptr<Source> start;
    const auto convert = [&](Job& job, Conversion& own) {
        if (job.CountedLines) {
            job.Summary = ConversionSummary{};
            job.Summary.Lines = *job.CountedLines;
            job.Output.clear();
            return;
        }
        TextInput lines(std::string_view(job.Input.data(), job.Input.size()));
        std::unique_ptr<Source> read;
        if (job.First) {
            read = reading.OpenStart != nullptr ? reading.OpenStart(lines, *start, job.FileStart)
                                                : records.Open(lines);
        } else {
            read = reading.OpenLater != nullptr ? reading.OpenLater(lines, *start)
                                                : records.Open(lines);
        }
        std::optional<HeightRecords<Record>> withHeights;
        if (records.ReadHeight != nullptr) {
            withHeights.emplace(*read, records.ReadHeight);
        }
        Source& source = withHeights ? static_cast<Source&>(*withHeights) : *read;
        ConvertBlock<Chain>(source, job, own, options, writeLine, method);
    };

    // The first blocks, before any thread starts: they settle how the later ones are read, and
    // their titles go before the first line. Without settling lines that is the first block;
    // with them, the blocks up to the one that completes them, those of blank lines alone kept
    // as their line counts, so that however far apart the settling lines are, about two blocks
    // are held.
    const BlockSizes sizes(settings);
    BlockCutter cutter(input, sizes.BlockBytes);
    std::vector<std::unique_ptr<Job>> held;
    if (reading.StartLines == nullptr) {
        auto first = std::make_unique<Job>();
        if (cutter.Next(first->Input)) {
            first->First = first->FileStart = true;
            startBytes.assign(first->Input.data(), first->Input.size());
            held.push_back(std::move(first));
        }
    } else {
        bool fileStart = true;
        for (int found = 0; found < reading.SettlingLines; fileStart = false) {
            auto job = std::make_unique<Job>();
            if (!cutter.Next(job->Input)) {
                break;
            }
            const std::string_view bytes(job->Input.data(), job->Input.size());
            const int settling = reading.StartLines(bytes, fileStart);
            if (settling == 0) {
                std::uint64_t count = 0;
                TextInput blank(bytes);
                for (std::string_view line; blank.NextLine(line);) {
                    ++count;
                }
                if (!held.empty() && held.back()->CountedLines) {
                    *held.back()->CountedLines += count;
                } else {
                    auto counted = std::make_unique<Job>();
                    counted->CountedLines = count;
                    held.push_back(std::move(counted));
                }
                continue;
            }
            if (found == 0) {
                job->First = true;
                job->FileStart = fileStart;
                // a line 1 of its own, so that a mark at the start of a later block is kept
                startBytes.assign(fileStart ? "" : "\n");
            }
            startBytes.append(bytes);
            found += settling;
            held.push_back(std::move(job));
        }
    }
    TextInput startLines(startBytes);
    start = records.Open(startLines);
    // read as far as its titles whether or not they are written: that settles the start
    const InputTitles titles = start->Titles();
    if (begin) {
        begin(titles);
    }
    if (output.Failed()) {
        return {};
    }
    ConversionSummary summary = ConvertInOrder(
        std::move(held), [&](Job& job) { return cutter.Next(job.Input); }, convert, output, record,
        sizes);
    summary.ReadFailed = input.ReadFailed();
    return summary;
}

// The records of `records`, read on this thread, converted in blocks on the pool's threads.
template <class Chain>
ConversionSummary ConvertPackedBlocksOf(BasicRecordSource<typename Chain::Record>& records,
                                        ResultOutput& output, const OutputOptions& options,
                                        typename Chain::Conversion& record,
                                        typename Chain::Writer writeLine, ConversionMethod method,
                                        const BlockSettings& settings) {
    using Record = typename Chain::Record;
    using Conversion = typename Chain::Conversion;
    using Job = Block<Conversion>;
    using Packing = RecordPacking<Record>;

    const BlockSizes sizes(settings);
    bool ended = false;
    const auto fill = [&](Job& job) {
        if (ended) {
            return false;
        }
        ended = !Packing::Pack(records, job.Input, sizes.BlockBytes);
        return !job.Input.empty();
    };
    const auto convert = [&](Job& job, Conversion& own) {
        typename Packing::Reader read(std::string_view(job.Input.data(), job.Input.size()));
        ConvertBlock<Chain>(read, job, own, options, writeLine, method);
    };
    // The packed records keep the input's line numbers and count no lines of their own, so the
    // blocks' line numbers are not shifted, and the lines are the source's.
    ConversionSummary summary =
        ConvertInOrder<Conversion>({}, fill, convert, output, record, sizes);
    summary.Lines = records.LinesRead();
    summary.ReadFailed = records.ReadFailed();
    summary.Fault = records.FaultMessage();
    return summary;
}

}  // namespace

ConversionSummary ConvertRecords(RecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, PointConversion& record,
                                 ForwardRecordWriter write, ConversionMethod method) {
    return ConvertRecordsOf<ForwardChain>(records, output, options, record, write, method);
}

ConversionSummary ConvertRecords(SjtskRecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, InverseConversion& record,
                                 InverseRecordWriter write, ConversionMethod method) {
    return ConvertRecordsOf<InverseChain>(records, output, options, record, write, method);
}

ConversionSummary ConvertRecordBlocks(TextInput& input, const BlockRecords<PointRecord>& records,
                                      ResultOutput& output, const OutputOptions& options,
                                      PointConversion& record, ForwardRecordWriter write,
                                      ConversionMethod method, const BlockSettings& blocks,
                                      const BlockInputBegin& begin) {
    return ConvertBlocksOf<ForwardChain>(input, records, output, options, record, write, method,
                                         blocks, begin);
}

ConversionSummary ConvertRecordBlocks(TextInput& input, const BlockRecords<SjtskRecord>& records,
                                      ResultOutput& output, const OutputOptions& options,
                                      InverseConversion& record, InverseRecordWriter write,
                                      ConversionMethod method, const BlockSettings& blocks,
                                      const BlockInputBegin& begin) {
    return ConvertBlocksOf<InverseChain>(input, records, output, options, record, write, method,
                                         blocks, begin);
}

ConversionSummary ConvertRecordBlocks(RecordSource& records, ResultOutput& output,
                                      const OutputOptions& options, PointConversion& record,
                                      ForwardRecordWriter write, ConversionMethod method,
                                      const BlockSettings& blocks) {
    return ConvertPackedBlocksOf<ForwardChain>(records, output, options, record, write, method,
                                               blocks);
}

}  // namespace quelbex
