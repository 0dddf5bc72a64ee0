#include "fileconv/readers/gpx_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The billion-laughs limits are declared only under XML_DTD; Debian's libexpat is built with it.
#define XML_DTD
#include <expat.h>

#include "fileconv/platform_encoding.h"
#include "fileconv/readers/number_reader.h"
#include "transform/coordinate_check.h"

namespace quelbex {

namespace {

// Expat joins a namespace URI and a local name with this byte; neither can hold a space.
constexpr char kNamespaceSeparator = ' ';

// No text of a point is kept longer than this; a real name, elevation or time is far shorter.
// Bounds the memory a hostile file can make the reader hold.
constexpr std::size_t kMaxText = 64 * 1024;

struct SplitName {
    std::string_view Namespace;  // empty without a namespace
    std::string_view Local;
};

SplitName Split(const XML_Char* name) {
    const std::string_view whole(name);
    const std::size_t cut = whole.rfind(kNamespaceSeparator);
    if (cut == std::string_view::npos) {
        return {{}, whole};
    }
    return {whole.substr(0, cut), whole.substr(cut + 1)};
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view TrimXmlSpace(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsXmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Tabs and line breaks become spaces, blanks at both ends go: ids and rests stay on one line.
void AssignOneLine(std::string& target, std::string_view text) {
    text = TrimXmlSpace(text);
    target.assign(text);
    for (char& c : target) {
        if (IsXmlSpace(c)) {
            c = ' ';
        }
    }
}

// lat/lon as xsd:decimal, read leniently by the project's number reader (no locale); the
// blanks around it come from the attribute's own white space.
bool ReadDegrees(const XML_Char* text, double& value) {
    const std::string_view trimmed = TrimXmlSpace(text);
    std::size_t pos = 0;
    return ReadDecimalNumber(trimmed, pos, value) && pos == trimmed.size();
}

// Single-byte encodings that expat does not know itself, such as windows-1250 or ISO-8859-2 of
// older Czech programs, through the system's converter: the character of each byte is looked up
// once. Encodings of several bytes per character, or not built on ASCII, are refused.
int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    const std::optional<std::array<int, 256>> map = platform::SingleByteEncoding(name);
    if (!map) {
        return XML_STATUS_ERROR;
    }
    for (int byte = 0; byte < 0x80; ++byte) {
        if ((*map)[byte] != byte) {
            return XML_STATUS_ERROR;
        }
    }
    std::copy(map->begin(), map->end(), info->map);
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// One point as parsed, handed out through views.
struct GpxPoint {
    std::string Id;
    double Longitude = 0;
    double Latitude = 0;
    std::string Rest;
    std::uint64_t Line = 0;
};

enum class PointKind { Waypoint, RoutePoint, TrackPoint };
enum class Capture { None, Name, Elevation, Time };

}  // namespace

struct GpxReader::State {
    TextInput* Input = nullptr;
    std::size_t ChunkSize = 0;
    XML_Parser Parser = nullptr;
    bool Finished = false;

    // Points completed by the last chunk, handed out before the next chunk is parsed; at most
    // what one chunk holds, and the strings are reused.
    struct Completed {
        GpxPoint Point;
        bool Bad = false;
    };
    std::vector<Completed> Ready;
    std::size_t ReadyCount = 0;
    std::size_t ReadyNext = 0;

    GpxFault Fault = GpxFault::None;
    std::uint64_t FaultLine = 0;
    std::uint64_t FaultColumn = 0;
    XML_Error FaultCode = XML_ERROR_NONE;

    // Where the parse stands.
    std::uint64_t Depth = 0;      // of the element open now; the root is 1
    std::uint64_t SkipDepth = 0;  // inside a skipped subtree opened at this depth; 0: not
    bool RootSeen = false;
    std::string GpxNamespace;  // the root's; elements of any other are skipped

    std::uint64_t Waypoints = 0, Routes = 0, RoutePoints = 0, Tracks = 0, Segments = 0,
                  TrackPoints = 0;

    // The point open now.
    std::uint64_t PointDepth = 0;  // 0: none
    PointKind Kind = PointKind::Waypoint;
    std::uint64_t PointLine = 0;
    bool CoordinatesValid = false;
    double Longitude = 0, Latitude = 0;
    Capture Capturing = Capture::None;
    std::string Name, Elevation, Time;
    bool HasName = false, HasElevation = false, HasTime = false;
    bool TextFull = false;  // the captured text reached kMaxText
    std::string Scratch;    // kept between points so that its memory is reused

    void Stop(GpxFault fault) {
        Fault = fault;
        FaultLine = XML_GetCurrentLineNumber(Parser);
        FaultColumn = XML_GetCurrentColumnNumber(Parser) + 1;
        XML_StopParser(Parser, XML_FALSE);
    }

    std::string* CaptureTarget() {
        switch (Capturing) {
            case Capture::Name:
                return &Name;
            case Capture::Elevation:
                return &Elevation;
            case Capture::Time:
                return &Time;
            case Capture::None:
                break;
        }
        return nullptr;
    }

    void BeginPoint(PointKind kind, const XML_Char** attributes) {
        PointDepth = Depth;
        Kind = kind;
        PointLine = XML_GetCurrentLineNumber(Parser);
        bool haveLat = false, haveLon = false;
        for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
            const std::string_view name(a[0]);
            if (name == "lat") {
                haveLat = ReadDegrees(a[1], Latitude);
            } else if (name == "lon") {
                haveLon = ReadDegrees(a[1], Longitude);
            }
        }
        CoordinatesValid = haveLat && haveLon && IsWgsCoordinate(Latitude, Longitude);
        HasName = HasElevation = HasTime = false;
        Capturing = Capture::None;
    }

    static void AppendCount(std::string& text, std::string_view label, std::uint64_t count) {
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, count);
        text.append(label).append(digits, end);
    }

    // "rte3-pt" and "trk1-seg2-pt" change only when a route, track or segment begins; tracks
    // have millions of unnamed points, so only the point's own number is written per point.
    std::string RoutePrefix = "rte0-pt";
    std::string TrackPrefix = "trk0-seg0-pt";

    void NewRoutePrefix() {
        RoutePrefix.clear();
        AppendCount(RoutePrefix, "rte", Routes);
        RoutePrefix.append("-pt");
    }

    void NewTrackPrefix() {
        TrackPrefix.clear();
        AppendCount(TrackPrefix, "trk", Tracks);
        AppendCount(TrackPrefix, "-seg", Segments);
        TrackPrefix.append("-pt");
    }

    void GeneratedId(std::string& id) const {
        switch (Kind) {
            case PointKind::Waypoint:
                id.clear();
                AppendCount(id, "wpt", Waypoints);
                break;
            case PointKind::RoutePoint:
                id.assign(RoutePrefix);
                AppendCount(id, "", RoutePoints);
                break;
            case PointKind::TrackPoint:
                id.assign(TrackPrefix);
                AppendCount(id, "", TrackPoints);
                break;
        }
    }

    void EndPoint() {
        PointDepth = 0;
        Capturing = Capture::None;
        if (ReadyCount == Ready.size()) {
            Ready.emplace_back();
        }
        Completed& done = Ready[ReadyCount++];
        done.Bad = !CoordinatesValid;
        GpxPoint& p = done.Point;
        p.Line = PointLine;
        if (done.Bad) {
            return;
        }
        p.Longitude = Longitude;
        p.Latitude = Latitude;
        if (HasName) {
            AssignOneLine(p.Id, Name);
        }
        if (!HasName || p.Id.empty()) {
            GeneratedId(p.Id);
        }
        p.Rest.clear();
        std::string& part = Scratch;
        if (HasElevation) {
            AssignOneLine(part, Elevation);
            if (!part.empty()) {
                p.Rest.append("ele=").append(part);
            }
        }
        if (HasTime) {
            AssignOneLine(part, Time);
            if (!part.empty()) {
                p.Rest.append(p.Rest.empty() ? "time=" : " time=").append(part);
            }
        }
    }

    // The local name of an element of the root's namespace; nothing for any other. Compared in
    // place, without measuring the whole expanded name first: this runs for every element.
    std::optional<std::string_view> LocalNameInGpx(const XML_Char* name) const {
        if (GpxNamespace.empty()) {
            if (std::strchr(name, kNamespaceSeparator) != nullptr) {
                return std::nullopt;
            }
            return std::string_view(name);
        }
        const std::size_t size = GpxNamespace.size();
        if (std::strncmp(name, GpxNamespace.data(), size) != 0 ||
            name[size] != kNamespaceSeparator) {
            return std::nullopt;
        }
        const XML_Char* localName = name + size + 1;
        // a URI may hold the separator itself; then the last one splits, as Split does
        if (std::strchr(localName, kNamespaceSeparator) != nullptr) {
            const SplitName split = Split(name);
            return split.Namespace == GpxNamespace ? std::optional(split.Local) : std::nullopt;
        }
        return std::string_view(localName);
    }

    void StartElement(const XML_Char* rawName, const XML_Char** attributes) {
        ++Depth;
        if (Fault != GpxFault::None || SkipDepth != 0) {
            return;
        }
        if (!RootSeen) {
            RootSeen = true;
            const SplitName root = Split(rawName);
            if (root.Local != "gpx") {
                Stop(GpxFault::NotGpx);
                return;
            }
            GpxNamespace.assign(root.Namespace);
            return;
        }
        const std::optional<std::string_view> local = LocalNameInGpx(rawName);
        if (!local || *local == "extensions") {
            SkipDepth = Depth;
            return;
        }
        const SplitName name{GpxNamespace, *local};
        if (PointDepth != 0) {
            if (Depth != PointDepth + 1) {
                return;
            }
            std::string* target = nullptr;
            if (name.Local == "name") {
                Capturing = Capture::Name;
                HasName = true;
                target = &Name;
            } else if (name.Local == "ele") {
                Capturing = Capture::Elevation;
                HasElevation = true;
                target = &Elevation;
            } else if (name.Local == "time") {
                Capturing = Capture::Time;
                HasTime = true;
                target = &Time;
            }
            if (target != nullptr) {  // a repeated element: the last one counts
                target->clear();
                TextFull = false;
            }
            return;
        }
        if (name.Local == "wpt") {
            ++Waypoints;
            BeginPoint(PointKind::Waypoint, attributes);
        } else if (name.Local == "rtept") {
            ++RoutePoints;
            BeginPoint(PointKind::RoutePoint, attributes);
        } else if (name.Local == "trkpt") {
            ++TrackPoints;
            BeginPoint(PointKind::TrackPoint, attributes);
        } else if (name.Local == "rte") {
            ++Routes;
            RoutePoints = 0;
            NewRoutePrefix();
        } else if (name.Local == "trk") {
            ++Tracks;
            Segments = 0;
            NewTrackPrefix();
        } else if (name.Local == "trkseg") {
            ++Segments;
            TrackPoints = 0;
            NewTrackPrefix();
        }
    }

    void EndElement() {
        if (Fault == GpxFault::None) {
            if (SkipDepth != 0) {
                if (Depth == SkipDepth) {
                    SkipDepth = 0;
                }
            } else if (PointDepth != 0) {
                if (Depth == PointDepth) {
                    EndPoint();
                } else if (Depth == PointDepth + 1) {
                    Capturing = Capture::None;
                }
            }
        }
        --Depth;
    }

    void Text(const XML_Char* text, int length) {
        if (Fault != GpxFault::None || SkipDepth != 0 || PointDepth == 0 ||
            Depth != PointDepth + 1 || TextFull) {
            return;
        }
        std::string* target = CaptureTarget();
        if (target == nullptr) {
            return;
        }
        std::string_view piece(text, static_cast<std::size_t>(length));
        if (target->size() + piece.size() > kMaxText) {
            // cut before a UTF-8 continuation byte, never inside a character
            std::size_t keep = kMaxText - target->size();
            while (keep > 0 && (static_cast<unsigned char>(piece[keep]) & 0xC0) == 0x80) {
                --keep;
            }
            piece = piece.substr(0, keep);
            TextFull = true;
        }
        target->append(piece);
    }

    void Feed() {
        void* buffer = XML_GetBuffer(Parser, static_cast<int>(ChunkSize));
        if (buffer == nullptr) {
            Fault = GpxFault::BrokenXml;
            FaultCode = XML_GetErrorCode(Parser);
            Finished = true;
            return;
        }
        const std::size_t got = Input->ReadBytes(static_cast<char*>(buffer), ChunkSize);
        const bool readFailed = Input->ReadFailed();
        const bool last = got < ChunkSize;
        if (XML_ParseBuffer(Parser, static_cast<int>(got), last && !readFailed) ==
            XML_STATUS_ERROR) {
            Finished = true;
            if (Fault != GpxFault::None) {  // stopped by a handler, which noted why
                return;
            }
            FaultCode = XML_GetErrorCode(Parser);
            FaultLine = XML_GetCurrentLineNumber(Parser);
            FaultColumn = XML_GetCurrentColumnNumber(Parser) + 1;
            if (FaultCode == XML_ERROR_UNKNOWN_ENCODING ||
                FaultCode == XML_ERROR_INCORRECT_ENCODING) {
                Fault = GpxFault::UnknownEncoding;
            } else if (!RootSeen) {
                Fault = GpxFault::NotXml;
            } else {
                Fault = GpxFault::BrokenXml;
            }
            return;
        }
        if (readFailed) {
            Fault = GpxFault::ReadFailed;
            FaultLine = 0;
            Finished = true;
        } else if (last) {
            Finished = true;
        }
    }

    // Expat's callbacks; `userData` is the State.
    static State& Of(void* userData) { return *static_cast<State*>(userData); }
    static void XMLCALL OnStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
        Of(userData).StartElement(name, attributes);
    }
    static void XMLCALL OnEnd(void* userData, const XML_Char*) { Of(userData).EndElement(); }
    static void XMLCALL OnText(void* userData, const XML_Char* text, int length) {
        Of(userData).Text(text, length);
    }
    // Any entity declared in the DOCTYPE, general or parameter, internal or external: GPX needs
    // none, and refusing them all rules out expansion bombs and files named by SYSTEM
    // identifiers.
    static void XMLCALL OnEntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*,
                                            int, const XML_Char*, const XML_Char*, const XML_Char*,
                                            const XML_Char*) {
        Of(userData).Stop(GpxFault::Entities);
    }
    // A reference to an entity that only an external DTD could define; its text would be lost.
    static void XMLCALL OnSkippedEntity(void* userData, const XML_Char*, int) {
        Of(userData).Stop(GpxFault::Entities);
    }
};

GpxReader::GpxReader(TextInput& input, std::size_t chunkSize) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.Input = &input;
    s.ChunkSize = chunkSize == 0 ? 1 : chunkSize;
    s.Parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (s.Parser == nullptr) {
        throw std::bad_alloc();
    }
    XML_SetUserData(s.Parser, &s);
    XML_SetElementHandler(s.Parser, State::OnStart, State::OnEnd);
    XML_SetCharacterDataHandler(s.Parser, State::OnText);
    XML_SetEntityDeclHandler(s.Parser, State::OnEntityDeclaration);
    XML_SetSkippedEntityHandler(s.Parser, State::OnSkippedEntity);
    XML_SetUnknownEncodingHandler(s.Parser, OnUnknownEncoding, nullptr);
    // External DTDs and parameter entities are never fetched: no external entity handler is set.
    XML_SetParamEntityParsing(s.Parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // A second guard should a declaration ever get through: expansion limited to 10 times the
    // input once past 1 MiB.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(s.Parser, 10.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(s.Parser, 1024 * 1024);
}

GpxReader::~GpxReader() {
    XML_ParserFree(state_->Parser);
}

RecordStatus GpxReader::Next(PointRecord& record) {
    State& s = *state_;
    for (;;) {
        if (s.ReadyNext < s.ReadyCount) {
            const State::Completed& done = s.Ready[s.ReadyNext++];
            record = PointRecord{};
            record.Line = done.Point.Line;
            if (done.Bad) {
                return RecordStatus::Bad;
            }
            record.Id = done.Point.Id;
            record.Rest = done.Point.Rest;
            record.Longitude = done.Point.Longitude;
            record.Latitude = done.Point.Latitude;
            return RecordStatus::Record;
        }
        s.ReadyNext = s.ReadyCount = 0;
        if (s.Finished) {
            return RecordStatus::End;
        }
        s.Feed();
    }
}

std::uint64_t GpxReader::LinesRead() const {
    return XML_GetCurrentLineNumber(state_->Parser);
}

GpxFault GpxReader::Fault() const {
    return state_->Fault;
}

std::uint64_t GpxReader::FaultLine() const {
    return state_->FaultLine;
}

namespace {

std::string_view XmlErrorInCzech(XML_Error code) {
    switch (code) {
        case XML_ERROR_NO_ELEMENTS:
        case XML_ERROR_UNCLOSED_TOKEN:
        case XML_ERROR_PARTIAL_CHAR:
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
            return "soubor předčasně končí";
        case XML_ERROR_TAG_MISMATCH:
            return "koncová značka nepatří k otevřenému prvku";
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
            return "za koncem prvku gpx ještě něco následuje";
        case XML_ERROR_UNDEFINED_ENTITY:
            return "neznámá entita";
        case XML_ERROR_INVALID_TOKEN:
            return "neplatný znak nebo zápis (není soubor v UTF-8?)";
        case XML_ERROR_DUPLICATE_ATTRIBUTE:
            return "atribut uveden dvakrát";
        default:
            return "chybný zápis XML";
    }
}

}  // namespace

std::string GpxReader::FaultMessage() const {
    const State& s = *state_;
    const std::string line = std::to_string(s.FaultLine);
    switch (s.Fault) {
        case GpxFault::None:
            return {};
        case GpxFault::NotXml:
            return "Soubor není ve formátu GPX: nejde o XML (řádek " + line + ").";
        case GpxFault::NotGpx:
            return "Soubor je ve formátu XML, ale není to GPX: jeho hlavní prvek není „gpx“.";
        case GpxFault::BrokenXml:
            return "Soubor GPX je poškozený: " + std::string(XmlErrorInCzech(s.FaultCode)) +
                   " na řádku " + line + ", ve sloupci " + std::to_string(s.FaultColumn) + ".";
        case GpxFault::Entities:
            return "Soubor GPX deklaruje vlastní entity (DOCTYPE, řádek " + line +
                   "); takový soubor se z bezpečnostních důvodů nečte.";
        case GpxFault::UnknownEncoding:
            return "Kódování souboru GPX není podporováno; uložte ho v UTF-8.";
        case GpxFault::ReadFailed:
            return {};
    }
    return {};
}

}  // namespace quelbex
