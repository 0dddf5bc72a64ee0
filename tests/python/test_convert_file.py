"""convert_file runs the command line's file mode in this process: the same bytes, exit status and
messages as `quelbex-convert file` with the same options, and its refusals as ConvertError."""

import subprocess

import pytest
import quelbex
from conftest import FILE_FIXTURES, convert_program

CASES = [
    # fixture, keyword options, the same options on the command line, exit status
    ("ascii_two_lines.txt", {}, [], 0),
    ("ascii_malformed.txt", {"columns": ["planar", "wgs"]}, ["--columns", "planar,wgs"], 1),
    ("gpx/gpx11_mixed.gpx", {"layout": "gpx", "header": True, "method": "cuzk"},
     ["--layout=gpx", "--header", "--method=cuzk"], 1),
    ("heights/ascii_heights.txt", {"method": "cuzk", "heights": True},
     ["--method", "cuzk", "--heights"], 1),
    ("heights/inverse_heights.txt",
     {"inverse": True, "method": "cuzk", "heights": True, "output_format": "gpx"},
     ["--inverse", "--method=cuzk", "--heights", "--output-format=gpx"], 1),
    ("csv/csv_semicolon_comma.csv",
     {"layout": "csv", "separator": "semicolon", "third_quadrant": True, "header": False},
     ["--layout=csv", "--separator=semicolon", "--third-quadrant"], 0),
    ("inverse_notations.txt",
     {"inverse": True, "columns": "wgs,geographic,planar", "separator": "tab", "header": True},
     ["--inverse", "--columns=wgs,geographic,planar", "--separator=tab", "--header"], 0),
]


@pytest.mark.parametrize("fixture, options, words, status", CASES)
def test_same_bytes_and_messages_as_the_command_line(tmp_path, fixture, options, words, status):
    source = FILE_FIXTURES / fixture
    (tmp_path / "cli").mkdir()
    (tmp_path / "py").mkdir()
    run = subprocess.run(
        [convert_program(), "file", *words, source, "out"],
        cwd=tmp_path / "cli",
        capture_output=True,
    )
    result = quelbex.convert_file(source, tmp_path / "py" / "out", **options)
    assert (result.status, run.returncode) == (status, status)
    assert (tmp_path / "py" / "out").read_bytes() == (tmp_path / "cli" / "out").read_bytes()
    assert result.text == run.stderr.decode("utf-8")
    assert result.messages == [line.removeprefix("quelbex-convert: ") for line in
                               result.text.splitlines()]
    assert (status == 0) == (result.messages == [])


def test_a_refused_call_raises_the_command_lines_message(tmp_path):
    missing = tmp_path / "nic.txt"
    with pytest.raises(quelbex.ConvertError, match="^Soubor nelze otevřít$") as raised:
        quelbex.convert_file(missing, tmp_path / "out.txt")
    assert raised.value.status == 2 and not (tmp_path / "out.txt").exists()

    not_gpx = FILE_FIXTURES / "gpx" / "gpx_not_xml.gpx"
    with pytest.raises(quelbex.ConvertError, match="^Soubor není ve formátu GPX"):
        quelbex.convert_file(not_gpx, tmp_path / "out.txt", layout="gpx")

    with pytest.raises(quelbex.ConvertError) as raised:
        quelbex.convert_file(FILE_FIXTURES / "ascii_two_lines.txt", tmp_path / "o", colour="red")
    run = subprocess.run([convert_program(), "file", "--colour=red", "a", "b"], capture_output=True)
    assert run.returncode == 2 and raised.value.text == run.stderr.decode("utf-8")
    assert str(raised.value) == raised.value.messages[0] and "--colour" in str(raised.value)


def test_an_existing_output_needs_force(tmp_path):
    source = FILE_FIXTURES / "ascii_two_lines.txt"
    output = tmp_path / "výsledek.csv"
    output.write_bytes(b"keep")
    with pytest.raises(quelbex.ConvertError, match="již existuje; přepsat ho lze volbou --force"):
        quelbex.convert_file(source, output)
    assert output.read_bytes() == b"keep"
    assert quelbex.convert_file(str(source), str(output), force=True).status == 0
    assert output.read_bytes() == (FILE_FIXTURES / "two_lines.out").read_bytes()


def test_help_is_the_command_lines():
    result = quelbex.convert_file("-", "-", help=True)
    run = subprocess.run([convert_program(), "file", "--help"], capture_output=True)
    assert result.status == 0 and result.output == run.stdout.decode("utf-8")
    assert isinstance(result, quelbex.ConvertResult) and result.output.startswith("Použití:")
