/* Quelbex: WGS84/ETRS89 <-> S-JTSK (Krovak X, Y) and Bpv heights, by the published key or by
 * the ČÚZK method to the millimetre.
 *
 * A plain C interface: no allocation, no global state, no exceptions, no locale; every call is
 * safe from any number of threads at once. Every value is a double; angles are decimal degrees,
 * lengths metres. The values are the very doubles whose shortest decimal texts
 * `quelbex-convert point` and `quelbex-convert inverse` print for the same input.
 *
 * The interface is stable within a major version: calls and values are only ever added, and the
 * two structures below never change (a later version adds calls with new ones instead). */
#ifndef QUELBEX_H
#define QUELBEX_H

#include <stddef.h>

#if defined(_WIN32)
#if defined(QUELBEX_BUILDING_LIBRARY)
#define QUELBEX_API __declspec(dllexport)
#elif defined(QUELBEX_STATIC)
#define QUELBEX_API
#else
#define QUELBEX_API __declspec(dllimport)
#endif
#else
#define QUELBEX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define QUELBEX_VERSION_MAJOR 1
#define QUELBEX_VERSION_MINOR 0
#define QUELBEX_VERSION_PATCH 0

/* The library's version as "MAJOR.MINOR.PATCH"; may differ from the header's above when a
 * program runs with a newer library of the same major version. */
QUELBEX_API const char* quelbex_version(void);

typedef enum quelbex_method {
    /* The published country-wide seven-parameter key: within about 1 m, every point converts. */
    QUELBEX_PUBLISHED = 0,
    /* ČÚZK's method through S-JTSK/05 and its correction table (0.028 m as the office states
     * it); points outside the table are refused. The only method with heights. */
    QUELBEX_CUZK = 1
} quelbex_method;

typedef enum quelbex_direction {
    QUELBEX_FORWARD = 0, /* WGS84/ETRS89 latitude, longitude [, h] -> S-JTSK [, Bpv H] */
    QUELBEX_INVERSE = 1  /* S-JTSK [, Bpv H] -> WGS84/ETRS89 latitude, longitude [, h] */
} quelbex_direction;

/* How the two planar S-JTSK values are ordered and signed, as "first, second". Krovak X is the
 * southing and Y the westing, both positive in the Czech Republic. */
typedef enum quelbex_axes {
    QUELBEX_AXES_5514 = 0, /* EPSG:5514, East-North as GIS programs use it: -Y, -X */
    QUELBEX_AXES_5513 = 1, /* EPSG:5513, southing and westing: X, Y (as quelbex-convert prints) */
    QUELBEX_AXES_YX = 2    /* Y, X: the order in which Czech lists and documents write them */
} quelbex_axes;

/* What happened to one point. A point that is not converted gets +infinity in every output. */
typedef enum quelbex_status {
    QUELBEX_CONVERTED = 0,
    QUELBEX_OUTSIDE_TABLE = 1, /* ČÚZK method: the correction table (or quasigeoid) has no value */
    QUELBEX_NOT_A_NUMBER = 2,  /* an input is NaN */
    QUELBEX_OUT_OF_RANGE = 3,  /* latitude beyond +-90 deg or longitude beyond +-180 deg; an S-JTSK
                                * pair outside X 890-1380 km, Y 140-970 km (the Czech Republic and
                                * Slovakia); an infinite input */
    QUELBEX_NO_CONVERGENCE = 4,  /* the way back found no point for the pair */
    QUELBEX_INVALID_ARGUMENT = 5 /* the call itself is wrong: an unknown method, heights with the
                                  * published method, no place for the values */
} quelbex_status;

/* The value quelbex_transform returns for a call it does not carry out at all (nothing is
 * written): an unknown method, direction or axes; heights with the published method; an output
 * height without an input height; a missing array. */
#define QUELBEX_INVALID_CALL ((ptrdiff_t)-1)

/* Converts `count` points, each value read from and written to its own strided array: the i-th
 * value of an array is at ((char*)pointer + i * stride); the stride is in bytes and may be
 * negative. Separate arrays (stride 8), interleaved pairs or triples (stride 16 or 24) and
 * conversion in place all work: an output may lie on any input value of the same point (east
 * where the longitude was, say), since a point's results are written only after its inputs are
 * read. An output on another point's input is not allowed.
 *
 * Forward: `in_first` latitude and `in_second` longitude (degrees, north and east positive),
 * `in_height` (or NULL) the ETRS89 ellipsoidal height h (m); out the planar pair as `axes` says,
 * and `out_height` (or NULL) the normal height H in Bpv (m).
 * Inverse: `in_first` and `in_second` the planar pair as `axes` says, `in_height` (or NULL) the
 * Bpv height H; out latitude and longitude (degrees) and `out_height` (or NULL) h.
 * Heights need the ČÚZK method. `status` (or NULL) gets a quelbex_status byte for every point.
 *
 * Returns the number of points converted, or QUELBEX_INVALID_CALL. */
QUELBEX_API ptrdiff_t quelbex_transform(quelbex_method method, quelbex_direction direction,
                                        quelbex_axes axes, size_t count, const double* in_first,
                                        ptrdiff_t in_first_stride, const double* in_second,
                                        ptrdiff_t in_second_stride, const double* in_height,
                                        ptrdiff_t in_height_stride, double* out_first,
                                        ptrdiff_t out_first_stride, double* out_second,
                                        ptrdiff_t out_second_stride, double* out_height,
                                        ptrdiff_t out_height_stride, unsigned char* status,
                                        ptrdiff_t status_stride);

/* Every value of one point's way to S-JTSK, as `quelbex-convert point` prints them, in its
 * order. With the ČÚZK method the geocentric "wgs" values are ETRS89's and the "bessel" values
 * and angles those of S-JTSK/05; krovak_x and krovak_y are the final S-JTSK pair either way. */
typedef struct quelbex_point_values {
    double wgs_x, wgs_y, wgs_z;          /* m, WGS84/ETRS89 geocentric */
    double bessel_x, bessel_y, bessel_z; /* m, geocentric in the S-JTSK (Bessel 1841) frame */
    double lat_bessel, lon_bessel;       /* degrees, on the Bessel 1841 ellipsoid */
    double krovak_x, krovak_y;           /* m, southing and westing, positive */
    double height_bpv;                   /* m, normal height H (Bpv); NaN without a height */
} quelbex_point_values;

/* Every value of one pair's way back, as `quelbex-convert inverse` prints them, in its order. */
typedef struct quelbex_inverse_values {
    double krovak_x, krovak_y;           /* m, southing and westing as given */
    double lat_bessel, lon_bessel;       /* degrees */
    double bessel_x, bessel_y, bessel_z; /* m */
    double wgs_x, wgs_y, wgs_z;          /* m, WGS84/ETRS89 geocentric */
    double lat_wgs, lon_wgs;             /* degrees, WGS84/ETRS89 */
    double height_etrs;                  /* m, ellipsoidal height h; NaN without a height */
} quelbex_inverse_values;

/* One point with every value: latitude and longitude in degrees, `height` (or NULL) the
 * ellipsoidal height h for the ČÚZK method. Returns its status; a point not converted leaves
 * +infinity in every value. */
QUELBEX_API quelbex_status quelbex_point(quelbex_method method, double latitude, double longitude,
                                         const double* height, quelbex_point_values* values);

/* One S-JTSK pair (X southing, Y westing, positive) with every value of the way back; `height`
 * (or NULL) the Bpv height H for the ČÚZK method. As quelbex_point otherwise. */
QUELBEX_API quelbex_status quelbex_inverse(quelbex_method method, double krovak_x, double krovak_y,
                                           const double* height, quelbex_inverse_values* values);

/* The Czech text a user is told for a status, in UTF-8 (never NULL). */
QUELBEX_API const char* quelbex_status_text(quelbex_status status);

#ifdef __cplusplus
}
#endif

#endif /* QUELBEX_H */
