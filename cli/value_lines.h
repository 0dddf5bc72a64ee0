// What the point and inverse modes share: every value of a conversion printed by name or as one
// tab-separated line per input line, from a table of result fields.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "fileconv/record_source.h"
#include "transform/angle.h"
#include "transform/result_fields.h"

namespace quelbex {

// Shortest text that reads back as the same double, in fixed or scientific notation (1e+15),
// whichever is shorter, fixed on a tie; the point as decimal separator whatever the locale.
void AppendShortest(std::string& line, double value);

// The value of `field` as shown: metres as they are, angles in degrees.
template <class Conversion, class Field>
double Shown(const Conversion& c, const Field& field) {
    const double value = c.*field.Member;
    return field.Unit == ResultUnit::Radian ? static_cast<double>(RadiansToDegrees(value)) : value;
}

// A whole argument as one number, by the same reader as the files' numbers.
std::optional<double> ParseNumberWord(std::string_view word);

// "Name<TAB>value" lines, one per field.
template <class Conversion, class Fields>
std::string NamedValues(const Conversion& c, const Fields& fields) {
    std::string result;
    for (const auto& field : fields) {
        result += field.Name;
        result += '\t';
        AppendShortest(result, Shown(c, field));
        result += '\n';
    }
    return result;
}

// The field names separated by blanks, for help texts.
template <class Fields>
std::string FieldNames(const Fields& fields) {
    std::string names;
    for (const auto& field : fields) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
        names.append(names.empty() ? "" : " ").append(field.Name);
    }
    return names;
}

// Reads `records` to their end; for each record, `convert(record)` gives the conversion whose
// `fields` are printed as one tab-separated line on `out`, or std::nullopt for a point the
// method refuses (`convert` writes its message on the error stream); each bad record goes to
// `report(record)`, which writes its message there. Returns 0, 1 when some lines were skipped or
// refused, 2 when the input could not be read to its end ("`mode`: ... nelze dočíst") or is not
// in its layout at all (the source's fault message).
template <class Record, class Fields, class Convert, class Report>
int PrintValueLines(BasicRecordSource<Record>& records, const Fields& fields, Convert convert,
                    Report report, std::string_view mode, std::ostream& out, std::ostream& err) {
    int status = 0;
    std::string result;
    Record record;
    for (RecordStatus read; (read = records.Next(record)) != RecordStatus::End;) {
        if (read == RecordStatus::Bad) {
            report(record);
            status = 1;
            continue;
        }
        const auto c = convert(record);
        if (!c) {
            status = 1;
            continue;
        }
        result.clear();
        for (const auto& field : fields) {
            if (!result.empty()) {
                result += '\t';
            }
            AppendShortest(result, Shown(*c, field));
        }
        result += '\n';
        out << result;
    }
    if (records.ReadFailed()) {
        err << "quelbex-convert " << mode << ": standardní vstup nelze dočíst\n";
        return 2;
    }
    if (const std::string fault = records.FaultMessage(); !fault.empty()) {
        err << "quelbex-convert " << mode << ": " << fault << '\n';
        return 2;
    }
    return status;
}

}  // namespace quelbex
