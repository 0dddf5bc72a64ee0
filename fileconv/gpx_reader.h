// Streaming reader of GPX files (1.1, 1.0 and files without a namespace): every wpt, rtept and
// trkpt in document order, one at a time, in memory that does not grow with the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fileconv/read_step.h"

namespace quelbex {

// One point as handed out.
//   Id: the point's name with tabs and line breaks made spaces and blanks trimmed at both ends;
//       without a name "wpt5", "rte1-pt3" or "trk1-seg2-pt17" (1-based counts of the file).
//   Rest: "ele=<ele> time=<time>", each part only when the point has it, one space between;
//       empty for neither. The texts are the file's, trimmed, with tabs and line breaks made
//       spaces, so the rest never holds a comma, semicolon or tab that the GPX did not.
// Ids and rests are UTF-8 whatever the file's encoding.
struct GpxPoint {
    std::string Id;
    double Longitude = 0;  // deg, WGS84, east positive, within -180..180
    double Latitude = 0;   // deg, WGS84, north positive, within -90..90
    std::string Rest;
    std::uint64_t Line = 0;  // line of the point's start tag, from 1
};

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

class GpxReader {
  public:
    // Does not take ownership of `file`; reads it from where it stands in chunks of
    // `chunkSize` bytes.
    explicit GpxReader(std::FILE* file, std::size_t chunkSize = 64 * 1024);
    ~GpxReader();
    GpxReader(const GpxReader&) = delete;
    GpxReader& operator=(const GpxReader&) = delete;

    // Record: `point` holds the next point. BadRecord: a point without lat or lon, or with one
    // that is not a number or out of range; only `point.Line` is set. End: the document has
    // ended or a fault stopped the reading (see Fault).
    ReadStep Next(GpxPoint& point);

    GpxFault Fault() const;
    // Where the fault was found, from 1; 0 when there is none or it has no place (ReadFailed).
    std::uint64_t FaultLine() const;
    // A sentence in Czech for the user, naming the line where it helps; empty without a fault.
    std::string FaultMessage() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quelbex
