// Streaming reader of GPX files (1.1, 1.0 and files without a namespace): every wpt, rtept and
// trkpt in document order, one at a time, in memory that does not grow with the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fileconv/readers/text_input.h"
#include "fileconv/record_source.h"

namespace quelbex {

// Why reading stopped early. Points completed before the fault have been handed out.
enum class GpxFault {
    None,
    NotXml,           // no element could be read: empty, text, binary, or broken at the start
    NotGpx,           // well-formed so far, but the root element is not gpx
    BrokenXml,        // the XML breaks off or is malformed after the gpx element began
    Entities,         // the DOCTYPE declares entities, or an entity could not be expanded
    UnknownEncoding,  // neither UTF-8, UTF-16 nor a single-byte encoding the C library knows
    ReadFailed,       // the file could not be read to its end
};

// The records of a GPX file:
//   Id: the point's name with tabs and line breaks made spaces and blanks trimmed at both ends;
//       without a name "wpt5", "rte1-pt3" or "trk1-seg2-pt17" (1-based counts of the file).
//   Rest: "ele=<ele> time=<time>", each part only when the point has it, one space between;
//       empty for neither. The texts are the file's, trimmed, with tabs and line breaks made
//       spaces.
//   Line: that of the point's start tag.
// Ids and rests are UTF-8 whatever the file's encoding. A bad record is a point without lat or
// lon, or with one that is not a number or out of range; only its Line is set.
class GpxReader : public RecordSource {
  public:
    // Reads the bytes of `input`, which must outlive this, in chunks of `chunkSize` bytes.
    explicit GpxReader(TextInput& input, std::size_t chunkSize = 64 * 1024);
    ~GpxReader() override;
    GpxReader(const GpxReader&) = delete;
    GpxReader& operator=(const GpxReader&) = delete;

    RecordStatus Next(PointRecord& record) override;
    // Lines of the file parsed so far.
    std::uint64_t LinesRead() const override;
    bool ReadFailed() const override { return Fault() == GpxFault::ReadFailed; }
    // The Czech sentence of every fault but ReadFailed, which the caller reports itself.
    std::string FaultMessage() const override;

    GpxFault Fault() const;
    // Where the fault was found, from 1; 0 when there is none or it has no place (ReadFailed).
    std::uint64_t FaultLine() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quelbex
