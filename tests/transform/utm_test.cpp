#include "transform/utm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "transform/mgrs.h"

namespace quelbex {
namespace {

// metres on the ground per degree of latitude, near enough for a tolerance
constexpr double kMetresPerDegree = 111320.0;

struct ForwardCase {
    double lat;  // deg
    double lon;  // deg
    int zone;
    double easting;   // m
    double northing;  // m
};

// Computed once by PROJ 9 (Debian proj-bin) with
//   echo LON LAT 0 0 | cct -d 6 +proj=utm +zone=ZONE [+south] +ellps=WGS84
const ForwardCase kForward[] = {
    {48.5518, 14.333, 33, 450777.834166, 5377848.217381},  // Czech south (Vyšší Brod)
    {51.0557, 14.316, 33, 452061.721159, 5656241.524367},  // Czech north (Lobendava)
    {50.252, 12.0908, 33, 292614.166660, 5570699.500066},  // Czech west (Aš)
    {49.55, 18.859, 34, 345139.042026, 5490801.856715},    // Czech east (Bukovec)
    {50.465671925, 14.3986261361111, 33, 457319.167847, 5590581.075804},  // Czech centre
    {49.5, 12.0, 32, 717207.292393, 5487366.685900},    // zone edge 12 deg, east edge of 32
    {49.5, 12.0, 33, 282792.707607, 5487366.685900},    // zone edge 12 deg, west edge of 33
    {49.5, 18.0, 33, 717207.292393, 5487366.685900},    // zone edge 18 deg, east edge of 33
    {49.5, 18.0, 34, 282792.707607, 5487366.685900},    // zone edge 18 deg, west edge of 34
    {49.5, 24.0, 34, 717207.292393, 5487366.685900},    // zone edge 24 deg
    {0.0, 15.0, 33, 500000.000000, 0.000000},           // equator, central meridian
    {0.0, 12.0, 33, 166021.443081, 0.000000},           // equator, zone edge
    {-1e-06, 17.9, 33, 822836.194044, 9999999.889327},  // just south of the equator
    {84.0, 14.0, 33, 488330.479240, 9328195.111100},    // 84 N, top of band X
    {-80.0, -177.5, 1, 490307.251538, 1118372.533658},  // 80 S, bottom of band C
    {-33.9, 151.2, 56, 333568.941012, 6247473.336844},  // southern hemisphere
    {60.0, 5.0, 32, 276979.926401, 6658157.202407},     // Norway, zone 32
    {78.0, 8.9, 31, 636716.845989, 8665261.549758},     // Svalbard, zone 31
    {78.0, 15.0, 33, 500000.000000, 8658369.585827},    // Svalbard, zone 33
    {78.0, 30.0, 35, 569600.379885, 8660152.344066},    // Svalbard, zone 35
    {78.0, 40.0, 37, 523208.738078, 8658567.699876},    // Svalbard, zone 37
    {49.0, 5.0, 33, -230894.913125, 5475822.604086},    // 10 deg off the central meridian
};

TEST(UtmFromWgs, AgreesWithProjWithinATenthOfAMillimetre) {
    for (const ForwardCase& c : kForward) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
        const UtmPoint p = UtmFromWgs(c.lat, c.lon, c.zone);
        EXPECT_EQ(p.Zone, c.zone);
        EXPECT_EQ(p.North, c.lat >= 0);
        EXPECT_NEAR(p.Easting, c.easting, 1e-4);
        EXPECT_NEAR(p.Northing, c.northing, 1e-4);
    }
}

struct InverseCase {
    int zone;
    bool north;
    double easting;   // m
    double northing;  // m
    double lat;       // deg
    double lon;       // deg
};

// Computed once by PROJ 9 (Debian proj-bin) with
//   echo E N 0 0 | cct -I -d 12 +proj=utm +zone=ZONE [+south] +ellps=WGS84
const InverseCase kInverse[] = {
    {33, true, 449123.0, 5591234.0, 50.470889469960,
     14.283062011781},                                             // the example of the map portals
    {33, true, 166021.443, 0.0, 0.000000000000, 11.999999999277},  // equator, west edge of the zone
    {34, true, 331000.0, 5485000.0, 49.494076572963,
     18.666171710990},  // eastern Moravia in zone 34
    {32, true, 899999.999, 5500000.0, 49.520335081967,
     14.527923943559},  // far east of the easting range
    {33, false, 500000.0, 1116915.044, -80.013431310234,
     15.000000000000},  // 80 S on the central meridian
    {1, false, 372000.0, 1200000.0, -79.208654577967, 176.865274195514},   // band C, zone 1
    {33, true, 482000.0, 9328000.0, 83.997001839656, 13.458182265982},     // 84 N
    {56, false, 334000.0, 6248000.0, -33.895320349235, 151.204759545909},  // southern hemisphere
    {31, true, 600000.0, 8660000.0, 77.981661545627, 7.305747318343},      // Svalbard
};

TEST(WgsFromUtm, AgreesWithProjWithinATenthOfAMillimetre) {
    for (const InverseCase& c : kInverse) {
        SCOPED_TRACE(std::to_string(c.easting) + " " + std::to_string(c.northing));
        double lat = 0;
        double lon = 0;
        WgsFromUtm({c.zone, c.north, c.easting, c.northing}, lat, lon);
        const double cosLat = std::cos(c.lat * std::numbers::pi / 180);
        EXPECT_NEAR(lat * kMetresPerDegree, c.lat * kMetresPerDegree, 1e-4);
        EXPECT_NEAR(std::remainder(lon - c.lon, 360.0) * kMetresPerDegree * cosLat, 0, 1e-4);
    }
}

TEST(WgsFromUtm, RoundTripKeepsTheGridPointWithinAMicrometre) {
    // every zone's width and more, from the southern to the northern limit of the bands
    for (int zone : {1, 33, 34, 60}) {
        for (double lat = -80; lat <= 84; lat += 3.7) {
            for (double offset = -4.5; offset <= 4.5; offset += 0.9) {
                const double lon = 6.0 * zone - 183.0 + offset;
                const UtmPoint there = UtmFromWgs(lat, lon, zone);
                double backLat = 0;
                double backLon = 0;
                WgsFromUtm(there, backLat, backLon);
                const UtmPoint back = UtmFromWgs(backLat, backLon, zone);
                SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
                EXPECT_NEAR(back.Easting, there.Easting, 1e-6);
                EXPECT_NEAR(back.Northing, there.Northing, 1e-6);
            }
        }
    }
}

TEST(UtmZoneOf, FollowsTheLongitudeAndTheNorwayAndSvalbardExceptions) {
    struct Case {
        double lat;
        double lon;
        int zone;
    };
    const Case cases[] = {
        {50, 14.4, 33}, {50, 12.0, 33},   {50, 11.999999, 32}, {50, 18.0, 34}, {50, -180, 1},
        {50, 180, 1},   {50, 179.99, 60}, {-50, -177, 1},      {60, 5, 32},    {60, 2.99, 31},
        {55.99, 5, 31}, {64, 5, 31},      {78, 8.99, 31},      {78, 9, 33},    {78, 20.99, 33},
        {78, 21, 35},   {78, 32.99, 35},  {78, 33, 37},        {78, 42, 38},   {71.99, 8.99, 32},
        {84, 40, 37},   {0, 0, 31},       {0, -0.000001, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtmZoneOf(c.lat, c.lon), c.zone) << c.lat << " " << c.lon;
    }
}

TEST(UtmBandOf, HasEightDegreeBandsAndTwelveForX) {
    struct Case {
        double lat;
        char band;
    };
    const Case cases[] = {
        {-80, 'C'}, {-72.0001, 'C'}, {-72, 'D'},    {-0.0001, 'M'}, {0, 'N'},  {7.9999, 'N'},
        {8, 'P'},   {48, 'U'},       {50.5, 'U'},   {56, 'V'},      {64, 'W'}, {72, 'X'},
        {84, 'X'},  {84.0001, 0},    {-80.0001, 0}, {90, 0},        {-90, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtmBandOf(c.lat), c.band) << c.lat;
    }
}

TEST(MgrsOf, WritesTheSquareLettersAndCutsTheDigitsOff) {
    struct Case {
        double lat;
        double lon;
        int digits;
        std::string text;
    };
    // the letters follow from the UTM values of the table above
    const Case cases[] = {
        {50.4708895, 14.2830621, 5, "33U VR 49123 91234"},
        {50.4708895, 14.2830621, 4, "33U VR 4912 9123"},
        {50.4708895, 14.2830621, 1, "33U VR 4 9"},
        {48.5518, 14.333, 5, "33U VP 50777 77848"},       // 450777.8 5377848.2
        {49.55, 18.859, 3, "34U CV 451 908"},             // 345139.0 5490801.9
        {0.0, 15.0, 5, "33N WA 00000 00000"},             // the equator: row A in an odd zone
        {-0.000001, 17.9, 5, "33M ZV 22836 99999"},       // row V just south of it
        {0.0, 12.0, 2, "33N SA 66 00"},                   // the zone's west edge, 166021 m
        {49.5, 12.0, 5, "33U TQ 82792 87366"},            // 282792.7 5487366.7
        {49.499999, 11.999999, 5, "32U QV 17207 87366"},  // 717207 m, last column of zone 32
        {60.0, 5.0, 5, "32V KM 76979 58157"},             // Norway: zone 32, even: rows shifted
        {78.0, 15.0, 5, "33X WG 00000 58369"},            // Svalbard
        {84.0, 14.0, 5, "33X VP 88330 28195"},            // top of band X
        {-80.0, -177.5, 5, "1C DM 90307 18372"},          // bottom of band C
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MgrsOf(c.lat, c.lon, c.digits), c.text) << c.lat << " " << c.lon;
    }
    // read, the middle of a square inside its zone and band writes again as the same reference
    for (const char* text : {"33U VR 49123 91234", "33U VR 4 9", "56H LH 33568 47473"}) {
        double lat = 0;
        double lon = 0;
        WgsFromUtm(ReadMgrs(text).Point, lat, lon);
        EXPECT_EQ(MgrsOf(lat, lon, static_cast<int>(std::string(text).size() - 8) / 2), text);
    }
    // a whole-metre UTM point, read, is written as its own metre, not the one before
    double lat = 0;
    double lon = 0;
    WgsFromUtm({33, true, 449123, 5591234}, lat, lon);
    EXPECT_EQ(MgrsOf(lat, lon, 5), "33U VR 49123 91234");
    EXPECT_EQ(MgrsOf(84.0001, 14.0, 5), "");
    EXPECT_EQ(MgrsOf(-80.0001, 14.0, 5), "");
}

TEST(ReadMgrs, ReadsTheMiddleOfTheSquareWithOrWithoutSpaces) {
    struct Case {
        std::string text;
        int zone;
        bool north;
        double easting;
        double northing;
    };
    const Case cases[] = {
        {"33UVR4912391234", 33, true, 449123.5, 5591234.5},
        {"33U VR 49123 91234", 33, true, 449123.5, 5591234.5},
        {"33uvr 4912 9123", 33, true, 449125, 5591235},
        {"33UVR49", 33, true, 445000, 5595000},
        {"33NWA0000000000", 33, true, 500000.5, 0.5},
        {"33MZV2283699999", 33, false, 822836.5, 9999999.5},
        {"32VKM7697958157", 32, true, 276979.5, 6658157.5},
        {"33XVP8833028195", 33, true, 488330.5, 9328195.5},
        {"1CDM9030718372", 1, false, 490307.5, 1118372.5},
        {"01C DM 90307 18372", 1, false, 490307.5, 1118372.5},
    };
    for (const Case& c : cases) {
        const MgrsReading r = ReadMgrs(c.text);
        SCOPED_TRACE(c.text);
        ASSERT_EQ(r.Error, "");
        EXPECT_EQ(r.Point.Zone, c.zone);
        EXPECT_EQ(r.Point.North, c.north);
        EXPECT_EQ(r.Point.Easting, c.easting);
        EXPECT_EQ(r.Point.Northing, c.northing);
    }
}

TEST(ReadMgrs, WritingAndReadingAgreeAtTheSquaresEdges) {
    // Points just either side of zone edges, of the central meridian's 100 km line and of the
    // bands' edges read back as the square they were written in, though the middle of a 10 km
    // square may lie across the band's edge.
    for (const double lat : {-80.0, -79.9999, -0.00001, 0.00001, 7.99999, 8.00001, 48.00001,
                             55.99999, 71.99999, 72.00001, 84.0}) {
        for (const double lon : {11.99999, 12.00001, 14.99999, 15.00001, 17.99999, 18.00001}) {
            for (const int digits : {1, 5}) {
                const std::string text = MgrsOf(lat, lon, digits);
                const MgrsReading r = ReadMgrs(text);
                SCOPED_TRACE(text);
                ASSERT_EQ(r.Error, "");
                const UtmPoint p = UtmFromWgs(lat, lon);
                const double unit = digits == 5 ? 1 : 10000;
                EXPECT_EQ(r.Point.Zone, p.Zone);
                EXPECT_EQ(r.Point.North, p.North);
                EXPECT_EQ(r.Point.Easting, std::floor(p.Easting / unit) * unit + unit / 2);
                EXPECT_EQ(r.Point.Northing, std::floor(p.Northing / unit) * unit + unit / 2);
            }
        }
    }
}

TEST(ReadMgrs, RefusesWhatTheLetteringDoesNotHave) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"61UVR4912391234", "zóna UTM „61“ neexistuje (zóny jsou 1 až 60)"},
        {"0UVR4912391234", "zóna UTM „0“ neexistuje (zóny jsou 1 až 60)"},
        {"33IVR4912391234", "šířkové pásmo „I“ neexistuje (pásma jsou C až X bez I a O)"},
        {"33YVR4912391234", "šířkové pásmo „Y“ neexistuje (pásma jsou C až X bez I a O)"},
        {"33UAR4912391234", "písmena čtverce MGRS „AR“ v zóně 33 neexistují"},
        {"33UVW4912391234", "písmena čtverce MGRS „VW“ v zóně 33 neexistují"},
        {"33UVO4912391234", "písmena čtverce MGRS „VO“ v zóně 33 neexistují"},
        {"33U VR 4912 91234", "skupiny číslic MGRS „491291234“ nemají stejnou délku"},
        {"33U VR 491 2391234", "skupiny číslic MGRS „4912391234“ nemají stejnou délku"},
        {"33UVR491239123", "skupiny číslic MGRS „491239123“ nemají stejnou délku"},
        {"33UVR491234912345", "odkaz MGRS má víc než pět číslic v každé skupině"},
        {"33UVR", "odkazu MGRS chybějí číslice za písmeny čtverce"},
        {"33TVR4912391234", "čtverec MGRS „VR“ neleží v šířkovém pásmu „T“"},
        {"33UVR4912x91234", "v číslicích odkazu MGRS je znak „X“"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadMgrs(c.text).Error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace quelbex
