// ITRF2020 and ITRF2014 -> ETRF2000 and back: the time-dependent 14-parameter Helmert
// transformation of geocentric coordinates that EUREF publishes for each ITRF, evaluated at the
// coordinates' own epoch.
#pragma once

#include "transform/datum_shift.h"
#include "transform/etrs89_grids.h"

namespace quelbex {

// Seven parameters at a reference epoch and their yearly rates, in the published units. The
// position-vector convention (EPSG method 1053): X' = T + (1 + D) (I + R) X with R the matrix
// rows (0, -R3, R2), (R3, 0, -R1), (-R2, R1, 0); each parameter at epoch t is
// P + dP/dt (t - reference epoch).
struct TimeDependentHelmert {
    double ReferenceEpoch;       // decimal year
    double T1, T2, T3;           // mm
    double R1, R2, R3;           // mas
    double D;                    // ppb
    double DotT1, DotT2, DotT3;  // mm/yr
    double DotR1, DotR2, DotR3;  // mas/yr
    double DotD;                 // ppb/yr
};

// ITRF2020 -> ETRF2000: EUREF's memo on the ETRS89 realisations for ITRF2020 (Altamimi), EPSG
// transformation 10586.
inline constexpr TimeDependentHelmert kItrf2020ToEtrf2000{2015.0, 53.8,    51.8,  -82.2,  2.106,
                                                          12.740, -20.592, 2.25,  0.1,    0.0,
                                                          -1.7,   0.081,   0.490, -0.792, 0.11};

// ITRF2014 -> ETRF2000: Boucher and Altamimi, "Specifications for reference frame fixing in the
// analysis of a EUREF GPS campaign", the version for ITRF2014; EPSG transformation 8405.
inline constexpr TimeDependentHelmert kItrf2014ToEtrf2000{2010.0, 54.7,    52.2,  -74.1,  1.701,
                                                          10.290, -16.632, 2.12,  0.1,    0.1,
                                                          -1.9,   0.081,   0.490, -0.792, 0.11};

enum class Itrf { Itrf2014, Itrf2020 };

const TimeDependentHelmert& ItrfToEtrf2000(Itrf frame);

// The seven parameters at `epoch` (decimal year) as datum_shift.h takes them: metres, radians,
// 1 + scale difference, the rotations negated into its coordinate-frame form. The rotation
// matrix is the linearised one of both conventions, as EPSG and EUREF define them.
HelmertParameters HelmertAtEpoch(const TimeDependentHelmert& p, double epoch);

// Geocentric metres in the ITRF at `epoch` -> ETRF2000 at the same epoch.
Cartesian Etrf2000FromItrf(Itrf frame, const Cartesian& itrf, double epoch);

// The exact inverse at the same epoch (datum_shift.h's closed-form inverse).
Cartesian ItrfFromEtrf2000(Itrf frame, const Cartesian& etrf2000, double epoch);

// The same on GRS80 latitude, longitude (radians) and ellipsoidal height (m).
GeodeticPoint Etrf2000GeodeticFromItrf(Itrf frame, const GeodeticPoint& itrf, double epoch);
GeodeticPoint ItrfGeodeticFromEtrf2000(Itrf frame, const GeodeticPoint& etrf2000, double epoch);

}  // namespace quelbex
