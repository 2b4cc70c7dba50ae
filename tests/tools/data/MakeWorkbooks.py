#!/usr/bin/env python3
"""Writes the small legacy .xls workbooks the import tests read (python3-xlwt).

The .xlsx workbooks are made by the tests themselves with libxlsxwriter; the .xls ones
are kept here because the writer of that format is a Python module. Run it again after
changing a workbook below; it replaces the files it writes.

    /usr/bin/python3 tests/tools/data/MakeWorkbooks.py
"""

import datetime
import os

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))


def cells():
    """Every kind of value a cell can hold, on the first sheet; a second sheet."""
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Values")
    ws.write(0, 0, "text")
    ws.write(0, 1, 12.0)
    ws.write(0, 2, 12.5)
    ws.write(0, 3, -7)
    ws.write(0, 4, 0.1)
    ws.write(1, 0, 123456789012345.0)
    ws.write(1, 1, 1e20)
    ws.write(1, 2, "Zo\u00eb \uc548\ub155")
    ws.write(1, 3, "  padded  ")
    ws.write(2, 0, datetime.date(2024, 3, 1), xlwt.easyxf(num_format_str="YYYY-MM-DD"))
    ws.write(2, 1, datetime.datetime(2024, 3, 1, 18, 0, 0),
             xlwt.easyxf(num_format_str="YYYY-MM-DD HH:MM"))
    ws.write(2, 2, True)
    ws.write(2, 3, False)
    ws.write(3, 0, "0123")
    # xlwt stores no result with a formula (an empty text in its place).
    ws.write(3, 1, xlwt.Formula("B1*2"))
    ws.write(5, 5, "far")
    other = wb.add_sheet("Second sheet")
    other.write(0, 0, "second")
    wb.save(os.path.join(HERE, "cells.xls"))


def clip():
    """CLIP numbers with their names, header row first."""
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("CLIP")
    ws.write(0, 0, "Number")
    ws.write(0, 1, "Name")
    rows = [("0123456789", "Office"), (4477001122, "Depot"), ("999", "Short"),
            ("12*34", "Not a number"), ("0199887766554433", "Seventeen chars!!")]
    for i, (number, name) in enumerate(rows, start=1):
        ws.write(i, 0, number)
        ws.write(i, 1, name)
    wb.save(os.path.join(HERE, "clip.xls"))


if __name__ == "__main__":
    cells()
    clip()
