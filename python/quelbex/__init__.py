"""Quelbex: WGS84/ETRS89 <-> S-JTSK (Křovák X, Y) and Bpv heights, by the published key or by
the ČÚZK method, with pyproj's calling conventions.

    >>> import quelbex
    >>> t = quelbex.Transformer.from_crs("EPSG:4326", "EPSG:5514", always_xy=True)
    >>> t.transform(14.3986261361111, 50.465671925)
    (-738666.781..., -1001120.167...)

Every value is the very double that ``quelbex-convert point`` (or ``inverse``) prints.
"""

from __future__ import annotations

import os
import re
from array import array
from typing import Any, NamedTuple

from . import _quelbex

try:
    import numpy as _np
except ImportError:  # lists, tuples and array.array work without it
    _np = None

__all__ = [
    "ConvertError",
    "ConvertResult",
    "CRSError",
    "Transformer",
    "TransformError",
    "convert_file",
    "status_text",
    "__version__",
]

__version__ = _quelbex.version()


class CRSError(ValueError):
    """A coordinate reference system Quelbex does not convert, or a pair it cannot join."""


class TransformError(Exception):
    """Points that were not converted (with ``errcheck=True``).

    ``failed`` is their number, ``first`` a list of ``(index, status, text)`` for the first few.
    """

    def __init__(self, message: str, failed: int, first: list):
        super().__init__(message)
        self.failed = failed
        self.first = first


class ConvertError(Exception):
    """A file conversion the command line refused or could not finish (its exit status 2).

    The message is the command line's own (Czech); ``status``, ``messages`` and ``text`` (all it
    wrote on standard error) as in :class:`ConvertResult`.
    """

    def __init__(self, message: str, status: int, messages: list, text: str):
        super().__init__(message)
        self.status = status
        self.messages = messages
        self.text = text


class ConvertResult(NamedTuple):
    """What a file conversion ended with: the command line's exit status (0 every line
    converted, 1 some lines were not), its messages without the program's name, everything it
    wrote on standard error, and on standard output (the help, with ``help=True``)."""

    status: int
    messages: list
    text: str
    output: str


def status_text(status: int) -> str:
    """The Czech text the command line tells a user for a point's status."""
    return _quelbex.status_text(int(status))


# The systems Quelbex converts between: EPSG code(s) -> (name, 3-D, S-JTSK axes or None).
_GEOGRAPHIC = {
    (4326,): ("WGS 84", False),
    (4258,): ("ETRS89", False),
    (4979,): ("WGS 84", True),
    (4937,): ("ETRS89", True),
}
_PLANAR = {
    (5514,): ("S-JTSK / Krovak East North", False, _quelbex.AXES_5514),
    (5513,): ("S-JTSK / Krovak", False, _quelbex.AXES_5513),
    (5514, 8357): ("S-JTSK / Krovak East North + Baltic 1957 height", True, _quelbex.AXES_5514),
    (5513, 8357): ("S-JTSK / Krovak + Baltic 1957 height", True, _quelbex.AXES_5513),
}
_METHODS = {"published": _quelbex.PUBLISHED, "cuzk": _quelbex.CUZK}
_EPSG_TEXT = re.compile(r"^\s*epsg\s*:\s*(\d+)(?:\s*\+\s*(?:epsg\s*:\s*)?(\d+))?\s*$", re.I)
_EPSG_URN = re.compile(r"^\s*urn:ogc:def:crs:epsg:[^:]*:(\d+)\s*$", re.I)


def _epsg_codes(crs: Any) -> tuple:
    """The EPSG code(s) a CRS is named by: 4326, "EPSG:4326", "EPSG:5514+8357",
    "urn:ogc:def:crs:EPSG::5514", or an object (pyproj's CRS) whose to_string() is one of them."""
    if isinstance(crs, bool):
        raise CRSError(f"not a coordinate reference system: {crs!r}")
    if isinstance(crs, int):
        return (crs,)
    text = crs if isinstance(crs, str) else None
    if text is None and callable(getattr(crs, "to_string", None)):
        text = crs.to_string()
    if isinstance(text, str):
        match = _EPSG_TEXT.match(text) or _EPSG_URN.match(text)
        if match:
            return tuple(int(code) for code in match.groups() if code is not None)
    raise CRSError(f"not an EPSG code Quelbex knows: {crs!r}")


def _crs_name(codes: tuple) -> str:
    return "EPSG:" + "+".join(str(code) for code in codes)


def _direction(direction: Any) -> str:
    # pyproj's TransformDirection members and their names, in any case.
    name = getattr(direction, "name", direction)
    if isinstance(name, str) and name.upper() in ("FORWARD", "INVERSE", "IDENT"):
        return name.upper()
    raise ValueError(f"direction must be FORWARD, INVERSE or IDENT, not {direction!r}")


class _Values:
    """One argument of transform as a float64 buffer, and how to hand back a result in the kind
    it came as."""

    def __init__(self, value: Any, inplace: bool):
        self.inplace_target = None
        if (
            _np is not None
            and not hasattr(value, "hardmask")
            and callable(getattr(value, "__array__", None))
        ):
            values = _np.asarray(value)
            if values.shape == ():
                self._scalar(values)
                return
            self.kind = "numpy"
            self.shape = values.shape
            native = values.dtype == _np.float64 and values.dtype.isnative
            if not native:
                values = values.astype(_np.float64)
            elif inplace and values.flags.writeable:
                self.inplace_target = values
            self.buffer = values
        elif isinstance(value, array):
            self.kind = "array"
            if value.typecode == "d":
                self.buffer = value
                if inplace:
                    self.inplace_target = value
            else:
                self.buffer = array("d", value)
            self.shape = (len(self.buffer),)
        elif isinstance(value, (list, tuple)):
            self.kind = "list" if isinstance(value, list) else "tuple"
            self.buffer = array("d", value)
            self.shape = (len(self.buffer),)
        else:
            self._scalar(value)

    def _scalar(self, value: Any) -> None:
        self.kind = "float"
        try:
            self.buffer = array("d", (float(value),))
        except (TypeError, ValueError):
            raise TypeError(f"expected numbers, not {type(value).__name__}") from None
        self.shape = (1,)

    def output(self) -> Any:
        """A buffer for a result of this shape: the input itself in place, else a new one."""
        if self.inplace_target is not None:
            return self.inplace_target
        if self.kind == "numpy":
            return _np.empty(self.shape, dtype=_np.float64)
        return array("d", bytes(8 * self.shape[0]))

    def copy(self) -> Any:
        """The values themselves, for a height that passes through."""
        if self.inplace_target is not None:
            return self.inplace_target
        if self.kind == "numpy":
            return _np.array(self.buffer, dtype=_np.float64)
        return array("d", self.buffer)

    def give_back(self, result: Any) -> Any:
        if self.kind == "float":
            return result[0]
        if self.kind == "list":
            return result.tolist()
        if self.kind == "tuple":
            return tuple(result)
        return result


class Transformer:
    """A conversion between a geographic system (EPSG:4326, 4258, 4979, 4937) and S-JTSK
    (EPSG:5514, 5513, with Bpv heights 5514+8357, 5513+8357), either way.

    Axis order as pyproj gives it: geographic (latitude, longitude), or (longitude, latitude)
    with ``always_xy``; EPSG:5514 (east, north) = (-Y, -X); EPSG:5513 (X southing, Y westing)
    either way. Heights are converted (h <-> H) only between 3-D systems (4937/4979 and
    ...+8357), by the ČÚZK method; otherwise a height passes through unchanged.
    """

    def __init__(self, crs_from: Any, crs_to: Any, always_xy: bool = False,
                 method: str = "published"):
        source = _epsg_codes(crs_from)
        target = _epsg_codes(crs_to)
        for codes, given in ((source, crs_from), (target, crs_to)):
            if codes not in _GEOGRAPHIC and codes not in _PLANAR:
                raise CRSError(
                    f"{_crs_name(codes)} ({given!r}) is not a system Quelbex converts: "
                    "EPSG:4326, 4258, 4979, 4937, 5514, 5513, 5514+8357 or 5513+8357"
                )
        if (source in _GEOGRAPHIC) == (target in _GEOGRAPHIC):
            raise CRSError(
                f"{_crs_name(source)} -> {_crs_name(target)}: one side must be geographic "
                "(EPSG:4326, 4258, 4979, 4937) and the other S-JTSK (EPSG:5514, 5513, "
                "5514+8357, 5513+8357)"
            )
        if method not in _METHODS:
            raise ValueError(f"method must be 'published' or 'cuzk', not {method!r}")
        geographic, planar = (source, target) if source in _GEOGRAPHIC else (target, source)
        self._heights = _GEOGRAPHIC[geographic][1] and _PLANAR[planar][1]
        if self._heights and method != "cuzk":
            raise CRSError(
                f"{_crs_name(source)} -> {_crs_name(target)}: heights (ellipsoidal h <-> Bpv H) "
                "are converted only by method='cuzk'"
            )
        self._source = source
        self._target = target
        self._from_geographic = source in _GEOGRAPHIC
        self._axes = _PLANAR[planar][2]
        self.always_xy = bool(always_xy)
        self.method = method

    @classmethod
    def from_crs(cls, crs_from: Any, crs_to: Any, always_xy: bool = False,
                 method: str = "published") -> "Transformer":
        """As pyproj's Transformer.from_crs, with the method ("published" or "cuzk")."""
        return cls(crs_from, crs_to, always_xy=always_xy, method=method)

    @property
    def source_crs(self) -> str:
        return _crs_name(self._source)

    @property
    def target_crs(self) -> str:
        return _crs_name(self._target)

    def __reduce__(self):
        return (self.__class__, (self.source_crs, self.target_crs, self.always_xy, self.method))

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Transformer):
            return NotImplemented
        return self.__reduce__()[1] == other.__reduce__()[1]

    def __hash__(self) -> int:
        return hash(self.__reduce__()[1])

    def _axis_names(self, codes: tuple) -> str:
        if codes in _GEOGRAPHIC:
            pair = "longitude, latitude" if self.always_xy else "latitude, longitude"
            return pair + (", h" if _GEOGRAPHIC[codes][1] else "")
        pair = "east, north" if codes[0] == 5514 else "X southing, Y westing"
        return pair + (", H" if len(codes) > 1 else "")

    def __repr__(self) -> str:
        heights = "converted" if self._heights else "passed through"
        return (
            f"<quelbex.Transformer {self.source_crs} -> {self.target_crs}, "
            f"method={self.method!r}, always_xy={self.always_xy}: "
            f"{_PLANAR.get(self._source, _GEOGRAPHIC.get(self._source))[0]} "
            f"({self._axis_names(self._source)}) to "
            f"{_PLANAR.get(self._target, _GEOGRAPHIC.get(self._target))[0]} "
            f"({self._axis_names(self._target)}); heights {heights}>"
        )

    def transform(self, xx: Any, yy: Any, zz: Any = None, *, direction: Any = "FORWARD",
                  errcheck: bool = False, inplace: bool = False) -> tuple:
        """Converts scalars, lists, tuples, array.array or numpy arrays (any shape and strides)
        and returns the results in the kind given: (x, y) or (x, y, z) with ``zz``.

        A point that cannot be converted gets infinity; with ``errcheck`` a TransformError
        names the first of them. ``inplace`` writes into writable float64 inputs.
        """
        way = _direction(direction)
        x = _Values(xx, inplace)
        y = _Values(yy, inplace)
        z = None if zz is None else _Values(zz, inplace)
        for other, name in ((y, "yy"), (z, "zz")):
            if other is not None and other.shape != x.shape:
                raise ValueError(f"xx and {name} must have the same shape: "
                                 f"{x.shape} and {other.shape}")
        if way == "IDENT":
            results = [x.copy(), y.copy()] + ([] if z is None else [z.copy()])
            return tuple(v.give_back(r) for v, r in zip((x, y, z), results))

        from_geographic = self._from_geographic == (way == "FORWARD")
        out_x, out_y = x.output(), y.output()
        if from_geographic:
            latitude, longitude = (y, x) if self.always_xy else (x, y)
            in_first, in_second = latitude.buffer, longitude.buffer
            out_first, out_second = out_x, out_y
        else:
            in_first, in_second = x.buffer, y.buffer
            out_first, out_second = (out_y, out_x) if self.always_xy else (out_x, out_y)
        in_height = out_height = None
        out_z = None
        if z is not None:
            if self._heights:
                in_height, out_height = z.buffer, z.output()
                out_z = out_height
            else:
                out_z = z.copy()
        count = 1
        for extent in x.shape:
            count *= extent
        status = bytearray(count) if errcheck else None
        converted = _quelbex.transform(
            _METHODS[self.method],
            _quelbex.FORWARD if from_geographic else _quelbex.INVERSE,
            self._axes,
            in_first,
            in_second,
            in_height,
            out_first,
            out_second,
            out_height,
            status,
        )
        if errcheck and converted != count:
            raise _transform_error(status, count - converted, x.shape)
        results = [x.give_back(out_x), y.give_back(out_y)]
        if z is not None:
            results.append(z.give_back(out_z))
        return tuple(results)


_ERRCHECK_SHOWN = 5


def _transform_error(status: bytearray, failed: int, shape: tuple) -> TransformError:
    first = []
    for flat, code in enumerate(status):
        if code:
            index = flat
            if len(shape) > 1:
                index = _unravel(flat, shape)
            first.append((index, code, status_text(code)))
            if len(first) == _ERRCHECK_SHOWN:
                break
    named = "; ".join(f"index {index}: {text}" for index, _, text in first)
    more = f"; and {failed - len(first)} more" if failed > len(first) else ""
    points = "point was" if failed == 1 else "points were"
    return TransformError(
        f"{failed} of {len(status)} {points} not converted: {named}{more}", failed, first
    )


def _unravel(flat: int, shape: tuple) -> tuple:
    index = []
    for extent in reversed(shape):
        flat, rest = divmod(flat, extent)
        index.append(rest)
    return tuple(reversed(index))


_PROGRAM = "quelbex-convert: "


def _option_words(options: dict) -> list:
    words = []
    for name, value in options.items():
        option = "--" + name.replace("_", "-")
        if value is True:
            words.append(option)
        elif value is False or value is None:
            continue
        elif isinstance(value, (list, tuple)):
            words.append(f"{option}={','.join(str(v) for v in value)}")
        else:
            words.append(f"{option}={value}")
    return [word.encode("utf-8") for word in words]


def convert_file(input: Any, output: Any, **options: Any) -> ConvertResult:
    """Converts a file as ``quelbex-convert file [options] input output`` does, in this process:
    ``some_name=value`` is ``--some-name=value``, ``True`` the bare option, ``False`` or None
    leaves it out, a list is joined by commas (``columns=["planar", "wgs"]``).

    Returns a ConvertResult (exit status 0 or 1 and the messages); raises ConvertError with the
    command line's message where it ends with status 2.
    """
    words = _option_words(options) + [b"--", os.fsencode(input), os.fsencode(output)]
    status, out, err = _quelbex.convert_file(words)
    lines = err.splitlines()
    messages = [line[len(_PROGRAM):] for line in lines if line.startswith(_PROGRAM)]
    if status not in (0, 1):
        raise ConvertError("; ".join(messages) or err.strip(), status, messages, err)
    return ConvertResult(status, messages, err, out)
