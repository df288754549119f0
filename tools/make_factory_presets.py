#!/usr/bin/env python3
"""Writes the factory preset texts and the built-in default preset into
resources/presets/. Run from anywhere; the output is committed, so the build
does not need Python.

Each table value is a 32-bit float; the texts hold it widened to a double in
JUCE's number text (16 significant digits, whole numbers as "100.0")."""

import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "presets")

# Folder | Preset | AHE_ID | fZoomID | INPUT | THRESHOLD | RATIO | KNEE | ATTACK | RELEASE |
# HOLD | DIODE | FILTER_FREQ | FEEDBACK | DRYWET | OUTPUT | MASTER  ("none": no value attribute)
TABLE = """
| Bass | Gentle bass | 0 | -24 | 0 | -24.18 | 5.06496 | 0.448 | 3.6440002 | 100 | 0 | -0.82 | 91 | none | 100 | 0 | 2.9399993 |
| Bass | Gentle stroke | 0 | -24 | 0.55999946 | -18.69 | 8 | 0.37 | 0.386 | 192.519989 | 0 | -0.69 | 88.4 | none | 100 | 0 | 1.4499994 |
| Bass | Growl boy | 0 | -24 | 0.55999946 | -24.79 | 8 | 0.37 | 0.023000001 | 1.56 | 26.289999 | -0.69 | 25.6 | none | 73.5 | 0 | 5.6399993 |
| Bass | Like staturation | 0 | -24 | 0.55999946 | -18.69 | 8 | 0.28 | 0.0090000005 | 0.06 | 0 | -0.69 | 88.4 | none | 49.5 | 0 | 1.4499994 |
| Bass | Sit down | 0 | -24 | 0 | -24.79 | 4.6073265 | 0.37 | 3.4910001 | 75.819999 | 0 | -0.45000001 | 25.6 | none | 51.2 | 0 | 3.9199993 |
| Drums | Do it harder | 2.8566362 | -40.4 | 0 | -29.25 | 4.344889 | 0 | 0 | 69.939994 | 0 | -0.45000001 | 15 | 1 | 49 | 0 | 3.5999994 |
| Drums | Give me few dB | 2.8566362 | -18.400001 | -5.364418029785156e-7 | -27.02 | 2.1068441 | 1.4770001 | 2.936 | 277.70999 | 0 | -0.45000001 | 15 | 0 | 100 | 0 | 4.1799993 |
| Drums | Squeeze it | 2.8566362 | -18.400001 | 5.799999 | -19.800001 | 4.3949813 | 0.94600003 | 2.299 | 229.22999 | 0 | -0.45000001 | 67.8 | 0 | 100 | 0 | 3.9599993 |
| Drums | Trans God | 2.8566362 | -60 | 0 | -19.800001 | 9.5355558 | 0 | 2.299 | 122.399993 | 38.569999 | -0.45000001 | 67.8 | 0 | 80.6 | 0 | 3.5999994 |
| Drums | Whip it | 2.8566362 | -60 | 0 | -19.800001 | 9.9 | 0 | 0.136 | 69.939994 | 50 | -0.45000001 | 15 | 1 | 100 | 0 | 3.5999994 |
| Drums\Kick | Big Mom | 0 | -24 | 0 | -18.03 | 6.020746 | 0.77800005 | 1.56800007 | 23.019998 | 19.709999 | -0.65000003 | 15 | none | 74 | 5.399999 | none |
| Drums\Kick | Resonate | 1.0035865 | -24 | 0 | -30.79 | 3.4042348 | 0.119 | 0.58900004 | 15.8699998 | 0 | -0.65000003 | 16 | none | 73.4 | 1.9899994 | 2.4099993 |
| Drums\Kick | Sit nice | 0 | -24 | 0 | -24.45 | 4.2144203 | 0.40300002 | 2.5010001 | 45.819999 | 0 | -0.45000001 | 15 | none | 90.5 | 3.2699995 | none |
| Drums\Kick | Slappy | 0 | -24 | 0 | -24.45 | 9.2379369 | 0.40300002 | 1.56800007 | 113.049995 | 0 | -0.45000001 | 15 | none | 74 | 5.399999 | none |
| Drums\Snare | Ac snare | 11.9758148 | -24 | 0 | -18.820001 | 3.2699258 | 0.36800003 | 0.34100002 | 33.5 | 0 | -0.47 | 15 | none | 100 | 4.8299994 | -5.364418029785156e-7 |
| Drums\Snare | Crash it | 0 | -24 | 0 | -21.62 | 8 | 0.781 | 0.060000002 | 1.78 | 0 | -0.72 | 126.599998 | none | 100 | 0 | 8.709999 |
| Drums\Snare | Hit me one more time | 0 | -24 | 0 | -21.62 | 4.2144203 | 0.781 | 3.2200002 | 69.2 | 31.719999 | -0.72 | 126.599998 | none | 100 | 0 | 2.5699994 |
| Drums\Snare | What the f | 0 | -24 | 0 | -16.01 | 9.638578 | 0.068 | 0.060000002 | 39.52 | 0 | -0.47 | 126.599998 | none | 80.1 | 6.959999 | -5.364418029785156e-7 |
| Guitar | Closer to me | 0.204764619 | -23.2 | 0 | -26.95 | 5.3950629 | 0.4 | 0.172 | 66.689994 | 9.23 | -0.40000003 | 254.5 | 0 | 78.700004 | 7.01 | 0 |
| Guitar | Cry blues solo | 0 | -20.800001 | 0 | -25.530002 | 6.310503 | 0.41300001 | 5.387 | 160.889999 | 0 | -0.54 | 31.800001 | 0 | 65.4 | 3.3499984 | 0 |
| Guitar | Jam riff | 0.204764619 | -20.800001 | 9.139999 | -14.1700019 | 6.310503 | 0.41300001 | 0.023000001 | 112.889999 | 0 | -0.45 | 31.800001 | 0 | 65.4 | 5.33 | 0 |
| Guitar | Lucky rythm | 0.204764619 | -23.2 | 0 | -20.280002 | 2.927797 | 0.147 | 0.44900003 | 48.759998 | 9.23 | -0.40000003 | 109.4 | 0 | 35.2 | 2.7399997 | 0 |
| Guitar\Acoustic | Gentle picking | 1.6366465 | -23.2 | 0 | -15.7299995 | 7.4406504 | 0.347 | 0 | 89.18 | 0 | -0.46000003 | 147.19999 | 1 | 61.4 | 0 | 0 |
| Guitar\Acoustic | Muted | 1.6366465 | -23.2 | 0 | -26.95 | 4.3026599 | 0.119 | 6.3640003 | 38.209999 | 0 | -0.40000003 | 76.100006 | 0 | 55.8 | 2.1299991 | 0 |
| Guitar\Acoustic | Strumming | 0.33964875 | -16.400001 | 7.3099994 | -10.1100006 | 3.3819596 | 0.638 | 0.29700002 | 196.31999 | 7.69 | -0.46000003 | 147.19999 | 0 | 79.1 | 0 | 0 |
| MixBus | Glue glue glue | 0 | -14.600001 | 0 | -13.260001 | 1.76238167 | 0.82900005 | 0.381 | 83.549995 | 0 | -0.4 | 109.599998 | 1 | 78.5 | 1.41999948 | -5.364418029785156e-7 |
| MixBus | Well fitted | 0 | -6.0000014 | 0 | -5.740001 | 4.2144203 | 1.15500009 | 0.74100005 | 37.989997 | 0 | -0.45000001 | 15 | 1 | 52.8 | 1.41999948 | -5.364418029785156e-7 |
| Vocal | Clean press | 0 | -30.6 | 0 | -25.5 | 3.9215967 | 0.716 | 0.72300004 | 100 | 0 | -0.45 | 215.1 | 1 | 100 | 3.1999988 | none |
| Vocal | Distorted | 0.33964875 | -30.6 | 0 | -39.31 | 5.2045745 | 0.42900002 | 0 | 1.13 | 0 | -0.81 | 215.1 | 0 | 74.3 | 14.3199996 | 0 |
| Vocal | Invisible | 0.33964875 | -30.6 | 0 | -11.299999 | 6.9993267 | 1.184 | 5.617 | 649.7 | 0 | -0.51 | 18.2 | 0 | 80.5 | 5.33 | 0 |
| Vocal | In your face | 0 | -30.6 | 0 | -39.31 | 6.9444999 | 0.716 | 0.48200002 | 22.789999 | 0 | -0.81 | 215.1 | 1 | 63.100002 | 19.04 | 0 |
| Vocal | Nice choir | 0.33964875 | -30.6 | 0 | -25.319999 | 3.91247 | 1.184 | 0.874 | 153.529998 | 0 | -0.51 | 628.9 | 1 | 100 | 5.9399986 | 0 |
| Qor | Ambientor | 20 | -24 | 0 | -29.54 | 7.261031 | 0.97900003 | 0 | 37.919998 | 26.319999 | -0.40000003 | 311.39999 | none | 83.9 | 7.9399986 | none |
| Qor | Analogowo | 0 | -24 | 0 | -28.800001 | 3.9847495 | 1.58300006 | 20.393001 | 124.299995 | 16.84 | -0.47000002 | 30.6 | none | 100 | 3.5100002 | 0 |
| Qor | Baton | 0 | -24 | 9.3600006 | -30.28 | 6.2827877 | 0.31 | 11.5000009 | 38.189998 | 43.95 | -0.48000001 | 691.7 | none | 64.8 | -1.9400005 | 0 |
| Qor | Batonik | 20 | -24 | 0 | -54.279998 | 5.951292 | 0.65000003 | 6.576 | 14.38 | 19.209999 | -0.55 | 6697.5 | none | 57.7 | 1.1800003 | 0 |
| Qor | Bogato | 20 | -48.2 | 0 | -34.260002 | 7.279312 | 0.133 | 0.0100000007 | 1.55 | 20.789999 | -0.70000004 | 56.600002 | 0 | 55.4 | 11.579998 | 0 |
| Qor | Brutal | 20 | -24 | 0 | -39.669998 | 6.6715173 | 0 | 0 | 0 | 0 | -0.40000003 | 146.3 | none | 83.5 | 3.7799987 | 0 |
| Qor | Brutalek | 20 | -24 | 0 | -39.669998 | 2.9763424 | 0.44500002 | 0.020000001 | 0 | 0 | -0.40000003 | 86.6 | none | 65.4 | 3.7799987 | 0 |
| Qor | Cukiereczek | 0 | -24 | 7.01 | -17.630001 | 9.9 | 0.748 | 0.541 | 169.419998 | 18.42 | -0.40000003 | 1752.70007 | none | 55.4 | -0.8999996 | 0 |
| Qor | Cyfrowo | 0 | -24 | 0 | -21.6700019 | 3.9847495 | 0 | 11.112 | 88.809997 | 0 | -1 | 92.1 | none | 100 | 2.7299995 | 0 |
| Qor | Czule | 0 | -18 | 0 | -20.909999 | 3.7095875 | 1.794 | 13.5660009 | 131.94 | 21.579999 | -0.51 | 146.69999 | 0 | 82.9 | 1.4300003 | 0 |
| Qor | Dziwacznie | 0 | -24 | -2.6000003 | -45.510002 | 7.5676217 | 0.60400003 | 0.66200006 | 19.539999 | 10.7899999 | -0.84000003 | 191.19999 | none | 69.8 | 15.349998 | 0 |
| Qor | Dziwne | 0 | -24 | -2.6000003 | -45.510002 | 7.5676217 | 0 | 1.43500006 | 19.539999 | 0 | -1 | 374 | none | 66 | 11.3199996 | 0 |
| Qor | Grubo | 20 | -48.2 | 0 | -44.3 | 8.0928134 | 0.29200002 | 0.395 | 14.75 | 30.269998 | -0.71000003 | 24.7 | 0 | 40.4 | 15.4799995 | 0 |
| Qor | Ostro | 0 | -48.2 | 0 | -20.909999 | 3.7095875 | 1.794 | 0 | 0 | 0 | -1 | 111.3 | 0 | 100 | 2.4699993 | 0 |
| Qor | Papryka | 7.6490073 | -24 | 5.59 | -49.9 | 7.5068287 | 0.35700002 | 0.76500004 | 1.36 | 0 | -1 | 1017.2 | 1 | 84.200004 | 4.289999 | 0 |
| Qor | Pieprz | 7.6490073 | -24 | 5.59 | -49.9 | 6.5035257 | 0 | 1.85600006 | 4.13 | 0 | -1 | 2686.8 | 1 | 58.100002 | 3.7699985 | 0 |
| Qor | Pikatnie | 0 | -48.2 | 0 | -27.1700019 | 3.7095875 | 0 | 0 | 0 | 50 | -1 | 15 | 0 | 73.700004 | 6.629999 | 0 |
| Qor | Plaskacz | 20 | -24 | 0 | -25.530002 | 9.0779905 | 1.92 | 3.7410001 | 16.59 | 43.68 | -0.69 | 223.19999 | none | 51.9 | 7.9399986 | none |
| Qor | Rzodkiewka | 0 | -24 | 0 | -49.9 | 3.0798273 | 1.6330001 | 3.4750001 | 35.529998 | 26.84 | -0.57000005 | 1731.9 | 1 | 66.8 | 7.8099994 | 0 |
| Qor | Subtelnie | 0 | -24 | 0 | -16.900001 | 3.7095875 | 1.3440001 | 13.5660009 | 84.809997 | 0 | -0.69 | 58.9 | 1 | 100 | 0 | 0 |
| Qor | Walec | 0 | -24 | 0 | -32.4 | 8 | 0.402 | 2.9410002 | 4.97 | 15.259999 | -0.89 | 15 | 1 | 88.1 | 5.99 | 0 |
"""

# Root attributes that differ from "0" in a few presets only.
INPUT_TO_DETECTOR = {"Growl boy", "Squeeze it", "Jam riff", "Strumming"}
LOOK_AHEAD_ON = {"Do it harder", "Resonate", "Ac snare", "Gentle picking", "Distorted"}
METER_SHOWS_KEY = {"Growl boy", "Sit down", "Cry blues solo", "Jam riff", "Gentle picking", "Strumming"}

COLUMNS = ["folder", "name", "AHE_ID", "fZoomID", "INPUT_ID", "THRESHOLD_ID", "RATIO_ID", "KNEE_ID",
           "ATTACK_ID", "RELEASE_ID", "HOLD_ID", "DIODE_ID", "FILTER_FREQ_ID", "FEEDBACK_ID",
           "DRYWET_ID", "OUTPUT_ID", "MASTER_ID"]

PARAM_ORDER = ["ATTACK_ID", "AUTO_REL_ID", "DIODE_ID", "DRYWET_ID", "FILTER_FREQ_ID", "HOLD_ID",
               "INPUT_ID", "KNEE_ID", "ON_OFF_ID", "OUTPUT_ID", "RATIO_ID", "RELEASE_ID",
               "THRESHOLD_ID", "FEEDBACK_ID", "MASTER_ID"]


def as_float32(text):
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def reduce_float_text(text):
    """Trailing zeros off the mantissa (one digit kept after the point), and
    the exponent without sign padding or leading zeros."""
    mantissa, _, exponent = text.partition("e")
    if "." in mantissa:
        mantissa = mantissa.rstrip("0")
        if mantissa.endswith("."):
            mantissa += "0"
    if not exponent:
        return mantissa
    negative = exponent.startswith("-")
    digits = exponent.lstrip("+-").lstrip("0")
    if not digits:
        return mantissa
    return mantissa + "e" + ("-" if negative else "") + digits


def juce_double_text(value):
    magnitude = abs(value)
    if value == 0.0:
        return "0.0"
    if magnitude >= 1.0e6 or magnitude <= 1.0e-5:
        return reduce_float_text("%.15e" % value)
    if float(int(value)) == value:
        return "%d.0" % int(value)
    if magnitude < 1.0:
        places = 16 if magnitude >= 1e-1 else 17 if magnitude >= 1e-2 else 18 if magnitude >= 1e-3 \
            else 19 if magnitude >= 1e-4 else 20
    elif magnitude < 1e1:
        places = 15
    elif magnitude < 1e2:
        places = 14
    elif magnitude < 1e3:
        places = 13
    elif magnitude < 1e4:
        places = 12
    elif magnitude < 1e5:
        places = 11
    else:
        places = 10
    return reduce_float_text("%.*f" % (places, value))


def float_text(table_text):
    return juce_double_text(as_float32(table_text))


def write_document(path, root_attributes, params):
    """Lays the document out the way JUCE's XML writer does (attribute lines
    wrapped after 60 columns), with plain LF line ends."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', ""]
    indent = " " * (len("SavedParams") + 1)
    line, length = "<SavedParams", 0
    for name, value in root_attributes:
        if length > 60:
            lines.append(line)
            line, length = indent, 0
        piece = ' %s="%s"' % (name, value)
        line += piece
        length += len(piece)
    lines.append(line + ">")
    for param_id, value in params:
        if value is None:
            lines.append('  <PARAM id="%s"/>' % param_id)
        else:
            lines.append('  <PARAM id="%s" value="%s"/>' % (param_id, value))
    lines.append("</SavedParams>")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def factory_preset(row):
    name = row["name"]
    flag = lambda members: "1" if name in members else "0"
    root = [("INP_SLIDER_ID", flag(INPUT_TO_DETECTOR)),
            ("AHE_ON_OFF_ID", flag(LOOK_AHEAD_ON)),
            ("AHE_ID", float_text(row["AHE_ID"])),
            ("SIDECHAIN_SET_ID", "0"),
            ("AUDITION_ID", "0"),
            ("zoomID", "1"),
            ("fZoomID", float_text(row["fZoomID"])),
            ("inpMonitorForSC", flag(METER_SHOWS_KEY)),
            ("zoomOffset", "0.0"),
            ("catchThresh", "1"),
            ("PlugNameAtt", "tolWispQor")]
    params = []
    for param_id in PARAM_ORDER:
        if param_id == "AUTO_REL_ID":
            params.append((param_id, "0"))
        elif param_id == "ON_OFF_ID":
            params.append((param_id, "1.0"))
        elif row[param_id] == "none":
            params.append((param_id, None))
        else:
            params.append((param_id, float_text(row[param_id])))
    return root, params


BUILT_IN_DEFAULT_ROOT = [("INP_SLIDER_ID", "0"), ("AHE_ON_OFF_ID", "0"), ("AHE_ID", "0.0"),
                         ("SIDECHAIN_SET_ID", "0"), ("AUDITION_ID", "0"), ("zoomID", "1"),
                         ("fZoomID", "-24.0"), ("inpMonitorForSC", "0"), ("zoomOffset", "0.0"),
                         ("PlugNameAtt", "tolWispQor")]
BUILT_IN_DEFAULT_PARAMS = [("ATTACK_ID", "10.0"), ("AUTO_REL_ID", "0"), ("DIODE_ID", "-0.45"),
                           ("DRYWET_ID", "100.0"), ("FILTER_FREQ_ID", "15.0"), ("HOLD_ID", "0.0"),
                           ("INPUT_ID", "0.0"), ("KNEE_ID", "0.0"), ("ON_OFF_ID", "1"),
                           ("OUTPUT_ID", "0.0"), ("RATIO_ID", "4.214420318603516"),
                           ("RELEASE_ID", "100.0"), ("THRESHOLD_ID", "-6.0")]


def main():
    rows = []
    for line in TABLE.strip().splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        assert len(cells) == len(COLUMNS), line
        rows.append(dict(zip(COLUMNS, cells)))
    assert len(rows) == 53
    names = [row["name"] for row in rows]
    assert len(set(names)) == len(names), "resource names must be unique"

    for row in rows:
        folder = row["folder"].replace("\\", "/")
        path = os.path.join(ROOT, "factory", folder, row["name"] + ".tvp")
        write_document(path, *factory_preset(row))

    write_document(os.path.join(ROOT, "BuiltInDefaultPreset.xml"), BUILT_IN_DEFAULT_ROOT,
                   BUILT_IN_DEFAULT_PARAMS)


if __name__ == "__main__":
    main()
