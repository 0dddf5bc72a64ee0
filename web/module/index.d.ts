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
