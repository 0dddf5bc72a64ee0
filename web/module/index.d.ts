// Types of the quelbex package: WGS84 to S-JTSK and back, the calls of quelbex-convert.

/** Loads the module once; every other call but version() needs it done. */
export function init(options?: {
    /** The .wasm: its URL, a Response or the bytes (default: the file beside quelbex.js). */
    wasm?: URL | string | Response | ArrayBuffer | ArrayBufferView;
}): Promise<void>;

/** The package's version. */
export function version(): string;

/** A refused call, with the Czech message and exit status of quelbex-convert. */
export class QuelbexError extends Error {
    constructor(message: string, status?: number);
    readonly name: 'QuelbexError';
    /** quelbex-convert's exit status: 2. */
    status: number;
    /** transformGeoJSON(): where the position lies, as `features[3].geometry.coordinates[0]`. */
    path?: string;
}

export type Method = 'published' | 'cuzk';

export interface PointOptions {
    method?: Method;
    /** The ETRS89 ellipsoidal height h in metres (the ČÚZK method only): adds HeightBpv. */
    height?: number;
}

export interface InverseOptions {
    method?: Method;
    /** The normal height H in Bpv in metres (the ČÚZK method only): adds HeightEtrs. */
    height?: number;
}

/** What quelbex-convert point prints: metres, and LatBessel/LonBessel in degrees. */
export interface PointResult {
    WgsX: number;
    WgsY: number;
    WgsZ: number;
    BesselX: number;
    BesselY: number;
    BesselZ: number;
    LatBessel: number;
    LonBessel: number;
    KrovakX: number;
    KrovakY: number;
    /** With a height only. */
    HeightBpv?: number;
}

/** What quelbex-convert inverse prints: metres, and the latitudes and longitudes in degrees. */
export interface InverseResult {
    KrovakX: number;
    KrovakY: number;
    LatBessel: number;
    LonBessel: number;
    BesselX: number;
    BesselY: number;
    BesselZ: number;
    WgsX: number;
    WgsY: number;
    WgsZ: number;
    LatWgs: number;
    LonWgs: number;
    /** With a height only. */
    HeightEtrs?: number;
}

/** A WGS84 point in degrees. */
export function point(latitude: number, longitude: number, options?: PointOptions): PointResult;
/** A WGS84 point in any notation, as one text. */
export function point(text: string, options?: PointOptions): PointResult;

/** An S-JTSK pair in metres, in either order and sign (the larger number is X). */
export function inverse(a: number, b: number, options?: InverseOptions): InverseResult;
/** An S-JTSK pair in any notation, as one text. */
export function inverse(text: string, options?: InverseOptions): InverseResult;

/** The point of `text` in every standard notation: [name, text] pairs. */
export function notation(text: string): Array<[string, string]>;

/** The options of quelbex-convert file, in camelCase, with its values. */
export interface FileOptions {
    /** Forward: ascii, waypoints, gpx, csv, …; back: ascii, points. */
    layout?: string;
    method?: Method;
    /** Column groups separated by commas ('planar,height'), or 'none'. */
    columns?: string;
    thirdQuadrant?: boolean;
    header?: boolean;
    /** 'comma', 'semicolon', 'tab', … as --separator takes them. */
    separator?: string;
    inverse?: boolean;
    /** 'text', 'gpx' (back only) or 'points' (forward only). */
    outputFormat?: string;
    heights?: boolean;
    /** Called at least every megabyte read, and at the end; total undefined for a stream. */
    onProgress?: (bytesRead: number, bytesTotal: number | undefined) => void;
    /** When given, gets the result in pieces, and `output` stays empty. */
    onOutput?: (piece: Uint8Array) => void;
}

export interface FileResult {
    /** The result file's bytes. */
    output: Uint8Array;
    /** Lines not converted (at most 20 of each kind, as the message names them). */
    badLines: Array<{ line: number; text: string }>;
    /** What quelbex-convert file prints on standard error, without its name. */
    message: string;
    /** Its exit status: 0 all converted, 1 lines skipped, 2 not in the layout or unreadable. */
    status: number;
    /** Why a stream could not be read to its end, when that happened. */
    error?: unknown;
}

/** Converts a file as quelbex-convert file does with the same options. */
export function convertFile(
    input: Uint8Array | ArrayBuffer | string | Blob | ReadableStream<Uint8Array>,
    options?: FileOptions,
): Promise<FileResult>;

/** How the planar S-JTSK pair is written: EPSG:5514 east, north (−Y, −X), as GIS programs and
 * web maps use it, or EPSG:5513 X (southing), Y (westing), both positive. */
export type Axes = '5514' | '5513';

export interface TransformOptions {
    /** 2: x, y a point; 3: x, y, z (default 2). */
    dimension?: 2 | 3;
    /** Default 'published'. Only 'cuzk' converts z (h ↔ H in Bpv); 'published' copies it. */
    method?: Method;
    /** false (default): longitude, latitude[, h] in, S-JTSK out; true: the way back. */
    inverse?: boolean;
    /** Default '5514'. */
    axes?: Axes;
    /** Where to write the result instead of a new array: a Float64Array as long as the
     * coordinates, or the coordinates themselves to convert them in place. */
    output?: Float64Array;
}

/** A point's status in transform(): 0 converted, 1 outside the ČÚZK table (or quasigeoid),
 * 2 a value is NaN, 3 out of range (latitude beyond ±90°, longitude beyond ±180°, a pair outside
 * S-JTSK's area, an infinite value), 4 the way back found no point. */
export type PointStatus = 0 | 1 | 2 | 3 | 4;

export interface TransformResult {
    /** Interleaved as the input; Infinity in every value of a point not converted. */
    coordinates: Float64Array;
    /** One PointStatus a point. */
    status: Uint8Array;
}

/** Many points at once, interleaved x, y[, z] as GeoJSON and OpenLayers order them: forward
 * longitude, latitude[, ellipsoidal h] in degrees and metres to east, north[, Bpv H] of
 * EPSG:5514 (or X, Y[, H] of 5513); back the reverse. */
export function transform(
    coordinates: Float64Array | ArrayLike<number>,
    options?: TransformOptions,
): TransformResult;

/** The Czech text of a point's status, as Quelbex tells it to a user. */
export function statusText(status: number): string;

export interface OpenLayersOptions {
    /** Default 'published'. */
    method?: Method;
    /** Default '5514'. */
    axes?: Axes;
    /** With the ČÚZK method, convert the third value of XYZ coordinates as a height (ellipsoidal
     * h ↔ Bpv H); by default it is copied, as are all values after x and y. */
    heights?: boolean;
}

/** OpenLayers' TransformFunction (ol/proj): flat coordinates in, converted into `output` (or a
 * new array), `dimension` values a coordinate (default 2), `stride` apart (default the
 * dimension). Called with one coordinate alone, it converts that coordinate. */
export type OpenLayersTransform = (
    input: number[],
    output?: number[],
    dimension?: number,
    stride?: number,
) => number[];

/** EPSG:4326 (longitude, latitude) to EPSG:5514 (or 5513), for ol/proj. */
export function olForward(options?: OpenLayersOptions): OpenLayersTransform;
/** EPSG:5514 (or 5513) to EPSG:4326, for ol/proj. */
export function olInverse(options?: OpenLayersOptions): OpenLayersTransform;

export type GeoJSONPosition = number[];

export interface GeoJSONPoint { type: 'Point'; coordinates: GeoJSONPosition; bbox?: number[] }
export interface GeoJSONMultiPoint {
    type: 'MultiPoint'; coordinates: GeoJSONPosition[]; bbox?: number[];
}
export interface GeoJSONLineString {
    type: 'LineString'; coordinates: GeoJSONPosition[]; bbox?: number[];
}
export interface GeoJSONMultiLineString {
    type: 'MultiLineString'; coordinates: GeoJSONPosition[][]; bbox?: number[];
}
export interface GeoJSONPolygon {
    type: 'Polygon'; coordinates: GeoJSONPosition[][]; bbox?: number[];
}
export interface GeoJSONMultiPolygon {
    type: 'MultiPolygon'; coordinates: GeoJSONPosition[][][]; bbox?: number[];
}
export interface GeoJSONGeometryCollection {
    type: 'GeometryCollection'; geometries: GeoJSONGeometry[]; bbox?: number[];
}
export type GeoJSONGeometry = GeoJSONPoint | GeoJSONMultiPoint | GeoJSONLineString |
    GeoJSONMultiLineString | GeoJSONPolygon | GeoJSONMultiPolygon | GeoJSONGeometryCollection;
export interface GeoJSONFeature {
    type: 'Feature';
    geometry: GeoJSONGeometry | null;
    properties: { [name: string]: unknown } | null;
    id?: string | number;
    bbox?: number[];
}
export interface GeoJSONFeatureCollection {
    type: 'FeatureCollection'; features: GeoJSONFeature[]; bbox?: number[];
}
export type GeoJSONObject = GeoJSONGeometry | GeoJSONFeature | GeoJSONFeatureCollection;

/** The name of the converted object's coordinate system, in its `crs` member. */
export interface GeoJSONCrs { type: 'name'; properties: { name: string } }

export interface GeoJSONOptions {
    /** Default 'published'. With 'cuzk' a position's third value (ellipsoidal h, as GeoJSON has
     * it) becomes the Bpv height H and back; 'published' copies it. */
    method?: Method;
    inverse?: boolean;
    /** Default '5514'. */
    axes?: Axes;
}

/** A new GeoJSON object with every position converted and everything else kept; forward it
 * names its coordinate system in `crs`, back it has none. A position that cannot be converted
 * throws a QuelbexError naming it (`path`). */
export function transformGeoJSON<T extends GeoJSONObject>(
    object: T,
    options?: GeoJSONOptions,
): T & { crs?: GeoJSONCrs };
