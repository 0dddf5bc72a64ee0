/*
 * Moves coordinates between an ITRF and ETRF2000 by first reducing the 14 parameters to seven at
 * the given epoch, then applying those forwards or inverted. Geodetic points take the same path,
 * with a GRS80 conversion to geocentric before it and back after it.
 */
#include "transform/frames.h"

#include <numbers>

namespace quelbex {

namespace {

constexpr double kRadiansPerMas = std::numbers::pi / (180.0 * 3600.0 * 1000.0);

}  // namespace

const TimeDependentHelmert& ItrfToEtrf2000(Itrf frame) {
    // Whatever is not Itrf2020 gets the ITRF2014 set, so a new enumerator needs its own branch.
    return frame == Itrf::Itrf2020 ? kItrf2020ToEtrf2000 : kItrf2014ToEtrf2000;
}

HelmertParameters HelmertAtEpoch(const TimeDependentHelmert& p, double epoch) {
    const double years = epoch - p.ReferenceEpoch;
    // For ITRF2014 at epoch 2020.0, ten years on, T3 is (-74.1 - 1.9 * 10) / 1000 = -0.0931 m.
    // Epochs before the reference give negative years and extrapolate backwards.
    const auto mm = [years](double value, double rate) { return (value + rate * years) / 1000; };
    const auto mas = [years](double value, double rate) {
        return (value + rate * years) * kRadiansPerMas;
    };
    return {mm(p.T1, p.DotT1),
            mm(p.T2, p.DotT2),
            mm(p.T3, p.DotT3),
            -mas(p.R1, p.DotR1),
            -mas(p.R2, p.DotR2),
            -mas(p.R3, p.DotR3),
            1 + (p.D + p.DotD * years) * 1e-9};
}

Cartesian Etrf2000FromItrf(Itrf frame, const Cartesian& itrf, double epoch) {
    return HelmertTransform(HelmertAtEpoch(ItrfToEtrf2000(frame), epoch), itrf);
}

Cartesian ItrfFromEtrf2000(Itrf frame, const Cartesian& etrf2000, double epoch) {
    return InverseHelmertTransform(HelmertAtEpoch(ItrfToEtrf2000(frame), epoch), etrf2000);
}

GeodeticPoint Etrf2000GeodeticFromItrf(Itrf frame, const GeodeticPoint& itrf, double epoch) {
    return Grs80GeographicFromGeocentric(
        Etrf2000FromItrf(frame, Grs80GeocentricFromGeographic(itrf), epoch));
}

GeodeticPoint ItrfGeodeticFromEtrf2000(Itrf frame, const GeodeticPoint& etrf2000, double epoch) {
    return Grs80GeographicFromGeocentric(
        ItrfFromEtrf2000(frame, Grs80GeocentricFromGeographic(etrf2000), epoch));
}

}  // namespace quelbex
