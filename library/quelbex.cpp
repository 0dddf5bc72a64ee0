// The C interface over the numerical core: strided arrays in, four points at a time through the
// four-lane chain, the command line's refusals point by point. Nothing here may throw or
// allocate: the callers are C, JavaScript and Python, on any thread.
#include "library/quelbex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "transform/angle.h"
#include "transform/conversion_method.h"
#include "transform/coordinate_check.h"
#include "transform/sjtsk_notation.h"

// Stops the build when the two major versions differ; only the major number is compared.
static_assert(QUELBEX_VERSION_MAJOR == QUELBEX_PROJECT_VERSION_MAJOR,
              "the header's version is the project's");

namespace quelbex {
namespace {

// Stands in every output value of a point that was not converted.
constexpr double kFailed = std::numeric_limits<double>::infinity();

// A strided array of doubles (or status bytes): the i-th element lies i * stride bytes on.
template <class T>
struct Strided {
    T* Data;
    std::ptrdiff_t Stride;

    // The index is made signed before the multiplication, so a negative stride walks backwards
    // through the array. With a stride of 24, element 2 lies 48 bytes on, which lets a caller pass
    // one column of interleaved records.
    T& operator[](std::size_t i) const {
        using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
        return *reinterpret_cast<T*>(reinterpret_cast<Byte*>(Data) +
                                     static_cast<std::ptrdiff_t>(i) * Stride);
    }
    explicit operator bool() const { return Data != nullptr; }
};

// What Run and the writers need of one quelbex_transform call. InHeight, OutHeight and Status may
// hold a null pointer and are tested through operator bool before use; the other arrays are
// indexed without a test.
struct Call {
    ConversionMethod Method;
    bool Inverse;
    quelbex_axes Axes;
    Strided<const double> InFirst, InSecond, InHeight;
    Strided<double> OutFirst, OutSecond, OutHeight;
    Strided<unsigned char> Status;
    // Points to a local counter of quelbex_transform, so a Call must not outlive that function.
    std::size_t* Converted;
};

// Krovak X (southing) and Y (westing) from the pair as `axes` orders and signs it.
void PairToKrovak(quelbex_axes axes, double first, double second, double& x, double& y) {
    // With the 5514 axes the pair (-740000, -1040000) gives x = 1040000 and y = 740000: swapped
    // and both signs turned. An unknown value would leave x and y as they were, so
    // quelbex_transform refuses it beforehand.
    switch (axes) {
        case QUELBEX_AXES_5514:
            x = -second, y = -first;
            return;
        case QUELBEX_AXES_5513:
            x = first, y = second;
            return;
        case QUELBEX_AXES_YX:
            x = second, y = first;
            return;
    }
}

// The exact reverse of PairToKrovak, case by case; a change to one needs the same change in the
// other, or results will not convert back.
void KrovakToPair(quelbex_axes axes, double x, double y, double& first, double& second) {
    switch (axes) {
        case QUELBEX_AXES_5514:
            first = -y, second = -x;
            return;
        case QUELBEX_AXES_5513:
            first = x, second = y;
            return;
        case QUELBEX_AXES_YX:
            first = y, second = x;
            return;
    }
}

// What the command line would refuse before converting, or Converted for a point to convert.
quelbex_status CheckForward(double latitude, double longitude, const double* height) {
    // NaN is looked for first, because the range test below would refuse it too and report the
    // wrong status. An infinite height passes here and comes out as out of range.
    if (std::isnan(latitude) || std::isnan(longitude) || (height && std::isnan(*height))) {
        return QUELBEX_NOT_A_NUMBER;
    }
    if (!IsWgsCoordinate(latitude, longitude) || (height && !std::isfinite(*height))) {
        return QUELBEX_OUT_OF_RANGE;
    }
    return QUELBEX_CONVERTED;
}

// Takes Krovak X and Y, not the caller's pair, so Run puts the pair through PairToKrovak first. As
// in CheckForward, a null height means none was given and is not checked.
quelbex_status CheckInverse(double x, double y, const double* height) {
    if (std::isnan(x) || std::isnan(y) || (height && std::isnan(*height))) {
        return QUELBEX_NOT_A_NUMBER;
    }
    // The ranges in which the command line's reader takes a pair (which also keeps out 0 and the
    // infinities).
    if (!(x >= kSjtskMinX && x <= kSjtskMaxX && y >= kSjtskMinY && y <= kSjtskMaxY) ||
        (height && !std::isfinite(*height))) {
        return QUELBEX_OUT_OF_RANGE;
    }
    return QUELBEX_CONVERTED;
}

double Degrees(double radians) {
    return static_cast<double>(RadiansToDegrees(radians));
}

// Two kinds of failure are told apart: an outcome other than Converted is reported as outside the
// table, and a converted point whose coordinates are not finite as no convergence.
quelbex_status ForwardOutcome(MethodOutcome outcome, const PointConversion& c) {
    if (outcome != MethodOutcome::Converted) {
        return QUELBEX_OUTSIDE_TABLE;
    }
    return std::isfinite(c.KrovakX) && std::isfinite(c.KrovakY) ? QUELBEX_CONVERTED
                                                                : QUELBEX_NO_CONVERGENCE;
}

quelbex_status InverseOutcome(MethodOutcome outcome, const InverseConversion& c) {
    if (outcome != MethodOutcome::Converted) {
        return QUELBEX_OUTSIDE_TABLE;
    }
    return std::isfinite(c.LatWgs) && std::isfinite(c.LonWgs) ? QUELBEX_CONVERTED
                                                              : QUELBEX_NO_CONVERGENCE;
}

// Every point of a call ends here exactly once, refused or converted, so the outputs, the status
// and the count stay in agreement.
void Write(const Call& call, std::size_t i, quelbex_status status, double first, double second,
           double height) {
    // On failure the arguments are replaced, so callers may pass zeros or whatever the record
    // happens to hold.
    if (status != QUELBEX_CONVERTED) {
        first = second = height = kFailed;
    }
    call.OutFirst[i] = first;
    call.OutSecond[i] = second;
    if (call.OutHeight) {
        call.OutHeight[i] = height;
    }
    if (call.Status) {
        // The status is stored as a single byte, so the values of quelbex_status have to fit in
        // one.
        call.Status[i] = static_cast<unsigned char>(status);
    }
    *call.Converted += status == QUELBEX_CONVERTED ? 1 : 0;
}

void WriteForward(const Call& call, std::size_t i, quelbex_status status,
                  const PointConversion& c) {
    double first = 0, second = 0;
    // Done whatever the status; for a failed point Write discards the pair.
    KrovakToPair(call.Axes, c.KrovakX, c.KrovakY, first, second);
    Write(call, i, status, first, second, c.HeightBpv);
}

void WriteInverse(const Call& call, std::size_t i, quelbex_status status,
                  const InverseConversion& c) {
    // Angles of a failed point are not turned into degrees; the zeros passed instead never reach
    // the caller, as Write puts kFailed in their place.
    const bool done = status == QUELBEX_CONVERTED;
    Write(call, i, status, done ? Degrees(c.LatWgs) : 0, done ? Degrees(c.LonWgs) : 0,
          c.HeightEtrs);
}

// Up to kLaneCount points that passed their checks, converted side by side. The records are
// kept from block to block: the chain overwrites every field the writers read, and zeroing fresh
// ones for every block cost a tenth of the call's own work.
template <class Record>
struct Batch {
    // Where each lane's result belongs in the caller's arrays. Refused points take no lane, so
    // lane and position drift apart: of points 4 to 7 with 5 refused, Index holds 4, 6, 7 and
    // Count is 3.
    std::size_t Index[kLaneCount] = {};
    double First[kLaneCount] = {}, Second[kLaneCount] = {};
    std::optional<double> Height[kLaneCount];
    int Count = 0;
    Record Records[kLaneCount];

    template <class Pointer>
    void Pointers(Pointer (&pointers)[kLaneCount]) {
        // All lanes get a record, also those past Count, because the chain converts a full batch
        // every time.
        for (int lane = 0; lane < kLaneCount; ++lane) {
            pointers[lane] = &Records[lane];
        }
    }
};

// Chosen by overload from the batch's record type. The record is read only after the whole batch
// is converted, and lanes from Count on are left unread.
void TransformBatch(const Call& call, Batch<PointConversion>& batch) {
    PointConversion* pointers[kLaneCount];
    batch.Pointers(pointers);
    const BatchOutcome outcomes =
        ConvertBatchWith(call.Method, pointers, batch.First, batch.Second, batch.Height);
    for (int lane = 0; lane < batch.Count; ++lane) {
        const PointConversion& c = batch.Records[lane];
        WriteForward(call, batch.Index[lane], ForwardOutcome(outcomes[lane], c), c);
    }
}

void TransformBatch(const Call& call, Batch<InverseConversion>& batch) {
    InverseConversion* pointers[kLaneCount];
    batch.Pointers(pointers);
    const BatchOutcome outcomes =
        ConvertInverseBatchWith(call.Method, pointers, batch.First, batch.Second, batch.Height);
    for (int lane = 0; lane < batch.Count; ++lane) {
        const InverseConversion& c = batch.Records[lane];
        WriteInverse(call, batch.Index[lane], InverseOutcome(outcomes[lane], c), c);
    }
}

// Goes through the points block by block: copy the inputs, check each point, pack the accepted
// ones into the batch, convert, write. Refused points are written during the check and accepted
// ones after the conversion, so within a block results do not appear in index order. The direction
// is a template argument, which lets each instance hold only its own record type and checks.
template <bool Inverse>
void Run(const Call& call, std::size_t count) {
    using Record = std::conditional_t<Inverse, InverseConversion, PointConversion>;
    Batch<Record> batch;
    const bool heights = static_cast<bool>(call.InHeight);
    for (std::size_t start = 0; start < count; start += kLaneCount) {
        // A block of points is read whole before any of its results is written, so that
        // conversion in place reads no value it has already overwritten.
        const int n = static_cast<int>(std::min<std::size_t>(kLaneCount, count - start));
        double first[kLaneCount], second[kLaneCount], height[kLaneCount];
        for (int k = 0; k < n; ++k) {
            first[k] = call.InFirst[start + k];
            second[k] = call.InSecond[start + k];
            // The 0 is only a filler; without input heights h below is null and the value is never
            // used.
            height[k] = heights ? call.InHeight[start + k] : 0;
        }
        batch.Count = 0;
        for (int k = 0; k < n; ++k) {
            const std::size_t i = start + k;
            // Points at the local copy, not at the caller's array, which may already be receiving
            // results when converting in place.
            const double* h = heights ? &height[k] : nullptr;
            double a = 0, b = 0;  // radians forward, Krovak X and Y back
            quelbex_status checked;
            if constexpr (!Inverse) {
                checked = CheckForward(first[k], second[k], h);
                if (checked == QUELBEX_CONVERTED) {
                    a = DegreesToRadians(first[k]);
                    b = DegreesToRadians(second[k]);
                }
            } else {
                // The axes are undone before the check, because the accepted ranges are those of
                // Krovak X and Y and not of the caller's first and second value.
                PairToKrovak(call.Axes, first[k], second[k], a, b);
                checked = CheckInverse(a, b, h);
            }
            if (checked != QUELBEX_CONVERTED) {
                // Writes the refusal at once and leaves Count alone, so the next accepted point
                // takes this lane.
                Write(call, i, checked, 0, 0, 0);
                continue;
            }
            batch.Index[batch.Count] = i;
            batch.First[batch.Count] = a;
            batch.Second[batch.Count] = b;
            batch.Height[batch.Count] = h ? std::optional<double>(*h) : std::nullopt;
            ++batch.Count;
        }
        // With the whole block refused there is no first point to repeat in the empty lanes, and
        // nothing to convert.
        if (batch.Count == 0) {
            continue;
        }
        // A part-filled batch repeats its first point in the empty lanes: every lane's bytes are
        // its own whatever the others hold, and the extra results are not written.
        for (int lane = batch.Count; lane < kLaneCount; ++lane) {
            batch.First[lane] = batch.First[0];
            batch.Second[lane] = batch.Second[0];
            batch.Height[lane] = batch.Height[0];
        }
        TransformBatch(call, batch);
    }
}

// C callers can pass any integer as the enum, so the value is tested before MethodOf uses it.
bool KnownMethod(quelbex_method method) {
    return method == QUELBEX_PUBLISHED || method == QUELBEX_CUZK;
}

// Anything but QUELBEX_CUZK becomes Published, so KnownMethod has to have accepted the value
// first.
ConversionMethod MethodOf(quelbex_method method) {
    return method == QUELBEX_CUZK ? ConversionMethod::Cuzk : ConversionMethod::Published;
}

template <class Values>
void FillFailed(Values& values) {
    // Treats the structure as a plain row of doubles. It may therefore hold nothing but doubles; a
    // field of another type would receive part of an infinity's bytes.
    double* fields = reinterpret_cast<double*>(&values);
    for (std::size_t i = 0; i < sizeof(Values) / sizeof(double); ++i) {
        fields[i] = kFailed;
    }
}

}  // namespace
}  // namespace quelbex

extern "C" {

QUELBEX_API const char* quelbex_version(void) {
    return QUELBEX_LIBRARY_VERSION;
}

QUELBEX_API ptrdiff_t quelbex_transform(quelbex_method method, quelbex_direction direction,
                                        quelbex_axes axes, size_t count, const double* in_first,
                                        ptrdiff_t in_first_stride, const double* in_second,
                                        ptrdiff_t in_second_stride, const double* in_height,
                                        ptrdiff_t in_height_stride, double* out_first,
                                        ptrdiff_t out_first_stride, double* out_second,
                                        ptrdiff_t out_second_stride, double* out_height,
                                        ptrdiff_t out_height_stride, unsigned char* status,
                                        ptrdiff_t status_stride) {
    using namespace quelbex;
    const bool knownAxes =
        axes == QUELBEX_AXES_5514 || axes == QUELBEX_AXES_5513 || axes == QUELBEX_AXES_YX;
    const bool knownDirection = direction == QUELBEX_FORWARD || direction == QUELBEX_INVERSE;
    // With a count of 0 the arrays may be null; the call then returns 0 without touching them.
    const bool arrays = count == 0 || (in_first != nullptr && in_second != nullptr &&
                                       out_first != nullptr && out_second != nullptr);
    // Heights go only with the QUELBEX_CUZK method, and output heights need input heights. Input
    // heights without an output array are accepted: they take part in the checks and the
    // conversion, and the resulting height is dropped.
    const bool heights = in_height != nullptr || out_height != nullptr;
    if (!KnownMethod(method) || !knownDirection || !knownAxes || !arrays ||
        (heights && method != QUELBEX_CUZK) || (out_height != nullptr && in_height == nullptr) ||
        count > static_cast<size_t>(PTRDIFF_MAX)) {
        // Returned before any array is written, the status array included.
        return QUELBEX_INVALID_CALL;
    }
    std::size_t converted = 0;
    // The initialisers follow the order of Call's fields; reordering the fields means reordering
    // these.
    const Call call{MethodOf(method),
                    direction == QUELBEX_INVERSE,
                    axes,
                    {in_first, in_first_stride},
                    {in_second, in_second_stride},
                    {in_height, in_height_stride},
                    {out_first, out_first_stride},
                    {out_second, out_second_stride},
                    {out_height, out_height_stride},
                    {status, status_stride},
                    &converted};
    if (call.Inverse) {
        Run<true>(call, count);
    } else {
        Run<false>(call, count);
    }
    // No more than count, which was checked against PTRDIFF_MAX above, so the cast keeps the
    // value.
    return static_cast<ptrdiff_t>(converted);
}

QUELBEX_API quelbex_status quelbex_point(quelbex_method method, double latitude, double longitude,
                                         const double* height, quelbex_point_values* values) {
    using namespace quelbex;
    if (values == nullptr) {
        return QUELBEX_INVALID_ARGUMENT;
    }
    // Filled before the remaining checks, so that each later failure returns with infinities in
    // every field and not with the caller's old contents.
    FillFailed(*values);
    if (!KnownMethod(method) || (height != nullptr && method != QUELBEX_CUZK)) {
        return QUELBEX_INVALID_ARGUMENT;
    }
    // Without a height the conversion gets an empty optional, and on success the height field is
    // NaN; infinity there means that the point failed.
    const std::optional<double> h =
        height != nullptr ? std::optional<double>(*height) : std::nullopt;
    const quelbex_status checked = CheckForward(latitude, longitude, height);
    if (checked != QUELBEX_CONVERTED) {
        return checked;
    }
    PointConversion c;
    // ForwardOutcome takes c by reference and reads it in its body, after ConvertWith has filled
    // it, so the order in which the two arguments are evaluated does not matter.
    const quelbex_status status =
        ForwardOutcome(ConvertWith(MethodOf(method), c, DegreesToRadians(latitude),
                                   DegreesToRadians(longitude), h),
                       c);
    if (status != QUELBEX_CONVERTED) {
        return status;
    }
    *values = {c.WgsX,
               c.WgsY,
               c.WgsZ,
               c.BesselX,
               c.BesselY,
               c.BesselZ,
               Degrees(c.LatBessel),
               Degrees(c.LonBessel),
               c.KrovakX,
               c.KrovakY,
               h ? c.HeightBpv : std::numeric_limits<double>::quiet_NaN()};
    return QUELBEX_CONVERTED;
}

// Takes Krovak X and Y as they are, with positive signs and X first; unlike quelbex_transform it
// has no axes argument. Otherwise it follows the steps of quelbex_point, with the same meaning of
// infinity and NaN in the values.
QUELBEX_API quelbex_status quelbex_inverse(quelbex_method method, double krovak_x, double krovak_y,
                                           const double* height, quelbex_inverse_values* values) {
    using namespace quelbex;
    if (values == nullptr) {
        return QUELBEX_INVALID_ARGUMENT;
    }
    FillFailed(*values);
    if (!KnownMethod(method) || (height != nullptr && method != QUELBEX_CUZK)) {
        return QUELBEX_INVALID_ARGUMENT;
    }
    const std::optional<double> h =
        height != nullptr ? std::optional<double>(*height) : std::nullopt;
    const quelbex_status checked = CheckInverse(krovak_x, krovak_y, height);
    if (checked != QUELBEX_CONVERTED) {
        return checked;
    }
    InverseConversion c;
    const quelbex_status status =
        InverseOutcome(ConvertInverseWith(MethodOf(method), c, krovak_x, krovak_y, h), c);
    // The values still hold the infinities from FillFailed here; they are replaced only as a
    // whole, after a successful conversion.
    if (status != QUELBEX_CONVERTED) {
        return status;
    }
    *values = {c.KrovakX,
               c.KrovakY,
               Degrees(c.LatBessel),
               Degrees(c.LonBessel),
               c.BesselX,
               c.BesselY,
               c.BesselZ,
               c.WgsX,
               c.WgsY,
               c.WgsZ,
               Degrees(c.LatWgs),
               Degrees(c.LonWgs),
               h ? c.HeightEtrs : std::numeric_limits<double>::quiet_NaN()};
    return QUELBEX_CONVERTED;
}

// The texts are in Czech and have static storage, so the caller must not free them. A number that
// matches no case gets the text after the switch.
QUELBEX_API const char* quelbex_status_text(quelbex_status status) {
    switch (status) {
        case QUELBEX_CONVERTED:
            return "Bod byl převeden";
        case QUELBEX_OUTSIDE_TABLE:
            // data() passes on no length, so the message has to end with a zero byte for C callers
            // to read it.
            return quelbex::kOutsideTableMessage.data();
        case QUELBEX_NOT_A_NUMBER:
            return "Souřadnice není číslo";
        case QUELBEX_OUT_OF_RANGE:
            return "Souřadnice je mimo platný rozsah";
        case QUELBEX_NO_CONVERGENCE:
            return "Zpětný převod pro tuto dvojici bod nenašel";
        case QUELBEX_INVALID_ARGUMENT:
            return "Chybné volání knihovny";
    }
    return "Neznámý stav";
}

}  // extern "C"
