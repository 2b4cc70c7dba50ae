#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

Each seed is a small input in the layout its target's header comment describes: replies,
link messages, program-file records, modem answers, customer-file headers and program
files as the system or a user would give them, so the fuzzers start from inputs that get
deep and mutate from there. Run it again after a target's input layout changes; it
replaces the seeds it writes and leaves other files alone.

    python3 fuzz/MakeCorpus.py
"""

import os
import sqlite3
import struct
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")

ENQ, ACK, NAK = 0x05, 0x06, 0x15
FILLER = 0xFF


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes(data))


def message(msg_id, seq, status, data=b"", sub=0xFF, msg_class=1, length=None):
    """An 80-byte link message."""
    body = bytes(data)[:72]
    head = bytes([msg_class, msg_id, sub, 0xF0]) + struct.pack(">H", seq)
    head += bytes([len(body) if length is None else length, status])
    return head + body + bytes([FILLER] * (72 - len(body)))


def system_info(kind_code=163, country=1, passcode=b"1234", major=3, minor=5):
    """The 12-byte system-information record of the link-on reply."""
    return bytes([kind_code, 1, 53, country]) + passcode + bytes([0, major, minor, 0])


def link_reply(status=0xE1, sub=1, data=None):
    data = system_info() if data is None else data
    return message(254, 1, status, data, sub=sub)


def records(count, length, first=0):
    return bytes((first + i) & 0xFF for i in range(count * length))


def reply_blocks(msg_id, data, new_generation=False):
    """The data blocks of a reply: 72 bytes each, the last marked."""
    chunks = [data[i:i + 72] for i in range(0, len(data), 72)] or [b""]
    blocks = []
    for n, chunk in enumerate(chunks, start=1):
        last = n == len(chunks)
        if new_generation:
            blocks.append(message(msg_id, 0 if last else n, 0xFF, chunk))
        else:
            blocks.append(message(msg_id, n, 0xEF if last else 0xFF, chunk))
    return blocks


def cuts(*offsets):
    return bytes([len(offsets)]) + b"".join(struct.pack(">H", o) for o in offsets)


# ---- LanDataArrivalFuzz: flags, awaited id, kind, cuts, stream -----------------------------

def lan_seeds():
    t = "LanDataArrivalFuzz"
    two = b"".join(reply_blocks(135, records(20, 6)))
    write(t, "reply-two-blocks", bytes([2, 135, 0]) + cuts(50, 110) + two)
    many = b"".join(reply_blocks(141, records(1, 36) * 60))
    write(t, "reply-30-blocks", bytes([2, 141, 0]) + cuts(1000, 1001, 1700) + many)
    first, last = reply_blocks(145, records(20, 6))
    stray = message(145, 5, 0xFF, records(1, 60)) + message(99, 2, 0xFF, b"x")
    write(t, "reply-with-strays", bytes([2, 145, 2]) + cuts(79, 200) + first + stray + last)
    for name, status in (("no-mmc", 0xE0), ("done", 0xE1), ("denied", 0xE2), ("busy", 0xE3)):
        write(t, "status-" + name, bytes([2, 118, 0]) + cuts() + message(118, 1, status))
    write(t, "link-on-reply", bytes([2, 254, 4]) + cuts(12) + link_reply())
    write(t, "other-user", bytes([0, 254, 0]) + cuts() + message(254, 1, 0xEA, bytes([10, 0, 0, 7]), sub=1))
    write(t, "forced-log-off", bytes([3, 118, 0]) + cuts() + message(118, 1, 0xFF, records(1, 10))
          + link_reply(status=0xE1, sub=0, data=b""))
    write(t, "garbage", bytes([2, 7, 1]) + cuts(3) + bytes(range(256)))


# ---- Serial: SerialSystemSide pieces ---------------------------------------------------------

def piece_ack():
    return bytes([2])


def piece_enq():
    return bytes([5])


def piece_message(msg):
    return bytes([1]) + msg


def piece_block(seq, status, data=b"", msg_id=0):
    return bytes([6, msg_id]) + struct.pack(">H", seq) + bytes([len(data), status]) + bytes(data)


def piece_frame(payload):
    return bytes([4]) + struct.pack(">H", len(payload)) + bytes(payload)


def piece_raw(data):
    return bytes([0, len(data)]) + bytes(data)


def serial_reply(data, new_generation=False, first_acks=True):
    """Pieces of a reply: the request acknowledged, the blocks, the acknowledgements."""
    out = piece_ack() + piece_ack() if first_acks else b""
    chunks = [data[i:i + 72] for i in range(0, len(data), 72)] or [b""]
    for n, chunk in enumerate(chunks, start=1):
        last = n == len(chunks)
        if new_generation:
            out += piece_block(0 if last else n, 0xFF, chunk)
        else:
            out += piece_block(n, 0xEF if last else 0xFF, chunk)
        if last or n % 24 == 0:
            out += piece_ack() + piece_ack()
    return out


def serial_seeds():
    t = "SerialReplyFuzz"
    write(t, "request-old", bytes([1, 135, 0]) + serial_reply(records(20, 6)))
    write(t, "request-new", bytes([3, 135, 0]) + serial_reply(records(20, 6), new_generation=True))
    write(t, "reply-loop-30", bytes([0, 141, 0]) + serial_reply(records(1, 36) * 60, first_acks=False))
    write(t, "busy-then-data", bytes([1, 118, 0]) + piece_ack() + piece_ack() + piece_block(1, 0xE3)
          + serial_reply(records(4, 10)))
    write(t, "bad-checksum", bytes([0, 145, 0]) + bytes([7]) + message(145, 1, 0xEF, records(2, 6)) + b"\x01"
          + piece_block(1, 0xEF, records(2, 6)) + piece_ack() + piece_ack())
    write(t, "link-on-first-reply", bytes([1 | 4 | 16, 0, 0]) + piece_ack() + piece_ack()
          + piece_message(link_reply()))
    write(t, "no-mmc", bytes([1, 99, 0]) + piece_ack() + piece_ack() + piece_block(1, 0xE0))
    write(t, "noise", bytes([0, 2, 0]) + piece_raw(bytes([ENQ, 0x02, 0x00, 0x50]) + bytes(20)) + piece_enq()
          + piece_frame(bytes(10)))


# ---- LinkReplyFuzz ----------------------------------------------------------------------------

def link_reply_seeds():
    t = "LinkReplyFuzz"
    write(t, "accepted-old", bytes([0, 30]) + link_reply())
    write(t, "accepted-lan", bytes([4, 30]) + link_reply(data=system_info(kind_code=176)))
    write(t, "kind-unlisted", bytes([0, 30]) + link_reply(data=system_info(kind_code=200)))
    for name, status in (("refused", 0xE0), ("denied", 0xE2), ("other-user", 0xEA)):
        write(t, name, bytes([0, 30]) + link_reply(status=status))
    write(t, "new-generation", bytes([2, 30]) + link_reply(status=0x21))
    write(t, "no-data", bytes([0, 30]) + message(254, 1, 0xE1, b"", sub=1))
    write(t, "log-off-on-line", bytes([8, 30]) + link_reply(sub=0, data=b""))
    read_list = b"".join(piece_ack() + piece_ack() + piece_block(1, 0xEF, records(1, 36), msg_id=141)
                         + piece_ack() + piece_ack() for _ in range(1))
    write(t, "link-on-super", bytes([1, 30]) + piece_ack() + piece_ack() + piece_message(link_reply())
          + read_list)
    admin = b""
    for msg_id, data in ((135, records(2, 6)), (96, records(1, 4)), (103, records(1, 2)),
                         (121, records(1, 2)), (141, records(1, 36))):
        admin += piece_ack() + piece_ack() + piece_block(1, 0xEF, data, msg_id=msg_id) + piece_ack() + piece_ack()
    write(t, "link-on-admin", bytes([1 | 16, 30]) + piece_ack() + piece_ack() + piece_message(link_reply()) + admin)
    write(t, "link-on-new", bytes([1, 30]) + piece_ack() + piece_ack()
          + piece_message(message(254, 0, 0x21, b"", sub=1)) + read_list)


# ---- ProgramFileListFuzz -------------------------------------------------------------------------

def list_record(entries, last=True, total=8_000_000, used=1_500_000, family=b"ZORVK70", option=1):
    rec = bytearray([0xFA, 18, 0xFF, 0xFF, 0, 1, 20 + 36 * len(entries), 0xEF if last else 0xFF])
    rec += struct.pack(">II", total, used)
    rec += family.ljust(11, b" ")
    rec += bytes([option])
    for name, size, date in entries:
        rec += name.ljust(12, b" ") + struct.pack(">I", size) + date.ljust(20, b"\xff")
    rec += bytes([FILLER] * (172 - len(rec)))
    return bytes(rec)


def progress(state, written):
    return bytes([0xFA, 20, 0, 0xFF, 0, 1, 0xFF, state]) + struct.pack(">I", written)


def program_list_seeds():
    t = "ProgramFileListFuzz"
    entries = [(b"RWQ1.PGM", 1048576, b"2024-01-05"), (b"LAN7.PGM", 524288, b"2023-11-30"),
               (b"DJX2.PGM", 262144, b"2023-10-01"), (b"PRI1.PGM", 131072, b"2023-09-12")]
    one = list_record(entries[:2])
    two = list_record(entries, last=False) + list_record(entries[:1], family=b"ZORVK70P")
    length = struct.pack(">I", 1048576)
    write(t, "lan-list", bytes([2, 0]) + length + cuts(100) + one)
    write(t, "lan-list-two", bytes([2, 0]) + length + cuts(172, 300) + two)
    write(t, "lan-list-k30", bytes([2, 2]) + length + cuts() + list_record(entries[:3], family=b" zorvk30 "))
    write(t, "lan-progress", bytes([2 | 4, 1]) + length + cuts(5, 30)
          + progress(0x10, 4096) + progress(0x10, 600000) + progress(0xEF, 1048576))
    write(t, "lan-progress-error", bytes([4, 1]) + length + cuts() + progress(0x10, 100) + progress(3, 200))
    write(t, "lan-progress-zero-id", bytes([4, 0]) + length + cuts() + bytes([0xFA, 0, 0, 0, 0, 0, 0, 0xE1]))
    write(t, "serial-list", bytes([1 | 2, 1]) + length + piece_ack() + piece_ack() + piece_enq()
          + piece_frame(list_record(entries, last=False)) + piece_enq() + piece_frame(list_record(entries[:2])))
    write(t, "serial-progress", bytes([1 | 2 | 4, 1]) + length + piece_enq() + piece_frame(progress(0x10, 1000))
          + piece_enq() + piece_frame(progress(0xEF, 1048576)))


# ---- ProgramFileUploadFuzz: family, flags, name, file ----------------------------------------------

def program_file(name, version=b"V1.53", date=b"2024-01-05", size=2048):
    head = bytearray(size)
    head[0:len(name)] = name
    head[16:16 + len(version)] = version
    head[32:32 + len(date)] = date
    head[64:66] = b"\x12\x34"
    for i in range(512, size):
        head[i] = (i * 7) & 0xFF
    return bytes(head)


def program_upload_seeds():
    t = "ProgramFileUploadFuzz"

    def seed(name, family, flags, own_name, data):
        write(t, name, bytes([family, flags, len(own_name)]) + own_name + data)

    seed("k70-main", 1, 1, b"RWQ153.PGM", program_file(b"Zorv K70-RWQ"))
    seed("k70p-sub", 3, 1, b"FXW12.PGM", program_file(b"Zorv K70-FXW"))
    seed("k30-lan", 2, 3, b"LAN2.PGM", program_file(b"Zorv K30-LAN"))
    seed("older-pri", 0, 0, b"PRI7.PGM", program_file(b"ORV PLUS"))
    seed("older-rwq", 1, 1, b"RWQ9.PGM", program_file(b"ORV PLUS", version=b"  1.2", date=b"\0\0 01"))
    seed("short", 1, 0, b"x.PGM", program_file(b"Zorv K70-RWQ", size=511))
    seed("other-family", 2, 1, b"RWQ1.PGM", program_file(b"Zorv K70-RWQ"))


# ---- CustomerHeaderFuzz -------------------------------------------------------------------------------

def value_null():
    return bytes([0])


def value_int8(v):
    return bytes([1, v & 0xFF])


def value_int16(v):
    return bytes([2]) + struct.pack(">h", v)


def value_int64(v):
    return bytes([4]) + struct.pack(">q", v)


def value_real(v):
    return bytes([5]) + struct.pack(">Q", struct.unpack("<Q", struct.pack("<d", v))[0])


def value_text(t):
    return bytes([6, len(t)]) + t


def value_digits(shape, number):
    return bytes([8, shape]) + struct.pack(">H", number)


def value_hash(iterations):
    # shape 1: the scheme, 2: a 32-bit count; then salt (16 bytes) and a 32-byte key.
    return bytes([9, 1 | 2]) + struct.pack(">HH", iterations >> 16, iterations & 0xFFFF) \
        + bytes([16]) + bytes(range(16)) + bytes(range(32))


def header_input(typed, shape, values, extra=b""):
    return bytes([0, len(typed)]) + typed + bytes([shape]) + b"".join(values) + extra


def db_info_row(kind, country, major, minor, passcode):
    return [kind, country, value_text(b"UK"), major, minor, value_text(b"V3.05"), passcode]


def customer_file(path, kind=30, country=1, major=3, minor=5, passcode="1234", old=False):
    con = sqlite3.connect(path)
    con.execute("PRAGMA page_size = 512")
    if old:
        con.execute("CREATE TABLE file_info (use, major, minor, version_label, country_id, country, c6, c7, "
                    "system_id, passcode)")
        con.execute("INSERT INTO file_info VALUES (1, ?, ?, 'V2.05', ?, 'UK', NULL, NULL, ?, ?)",
                    (str(major), str(minor), country, kind, passcode))
    else:
        con.execute("CREATE TABLE db_info (system_id TINYINT, country_id TINYINT, country TEXT(20), "
                    "major TINYINT, minor TINYINT, \"date\" TEXT(20), passcode TEXT(4))")
        con.execute("INSERT INTO db_info VALUES (?, ?, 'UK', ?, ?, 'V3.05', ?)",
                    (kind, country, major, minor, passcode))
    con.execute("CREATE TABLE \"860\" (c0, c1, c2, c3, c4, c5)")
    con.execute("INSERT INTO \"860\" VALUES (0, 0, 0, 0, 0, 1)")
    con.commit()
    con.execute("VACUUM")
    con.close()
    with open(path, "rb") as f:
        return f.read()


def customer_header_seeds():
    t = "CustomerHeaderFuzz"
    typed = b"1234"
    shape_db = 1 | 4 | 8 | (1 << 5)
    write(t, "built-current", header_input(typed, shape_db, db_info_row(
        value_int8(30), value_int8(1), value_int8(3), value_int8(5), value_text(b"1234")),
        extra=bytes([1]) + value_null() * 35 + bytes([1]) + value_int16(722) + value_int8(1) + value_null()
        + bytes([0])))
    write(t, "built-blank-passcode", header_input(b"", 1 | (1 << 5), db_info_row(
        value_int8(34), value_int8(0), value_int8(2), value_int8(0), value_null())))
    write(t, "built-hash", header_input(typed, 1 | 4 | (1 << 5), db_info_row(
        value_int8(30), value_int8(1), value_int8(3), value_int8(5), value_hash(20000))))
    write(t, "built-huge-version", header_input(typed, 1 | (1 << 5), db_info_row(
        value_real(999.99), value_int64(-1), value_real(1e300), value_text(b"12abc"), value_text(b"1234"))))
    write(t, "built-digits", header_input(typed, 1 | (1 << 5), db_info_row(
        value_digits(1 | 2 | 4, 30), value_digits(2, 1), value_digits(16, 3), value_digits(32, 5),
        value_text(b" 1234 "))))
    write(t, "built-old-header", header_input(typed, 2 | 4, [bytes([1])] + [
        value_int8(1), value_text(b"2"), value_text(b"5"), value_text(b"V2.05"), value_int8(1),
        value_text(b"UK"), value_null(), value_null(), value_int8(31), value_text(b"1234")]))
    write(t, "built-both-headers", header_input(typed, 1 | 2 | (1 << 5), db_info_row(
        value_int8(30), value_int8(1), value_int8(3), value_int8(5), value_null()) + [bytes([0])]))
    write(t, "built-no-header", header_input(typed, 8, [], extra=bytes([0, 0, 0])))
    with tempfile.TemporaryDirectory() as folder:
        for name, args in (("raw-current", {}), ("raw-old", {"old": True, "major": 2, "minor": 5}),
                           ("raw-kind-99", {"kind": 99}), ("raw-version-999", {"major": 999, "minor": 99})):
            path = os.path.join(folder, name)
            write(t, name, bytes([1, len(typed)]) + typed + customer_file(path, **args))


# ---- DecodeReceivedTableFuzz ----------------------------------------------------------------------------

def decoder_seeds():
    t = "DecodeReceivedTableFuzz"
    for row in (0, 40, 100, 150, 200, 260, 289):
        write(t, "map-%d" % row, bytes([0]) + struct.pack(">H", row) + bytes([3])
              + struct.pack(">H", 1000 + 144) + records(12, 12))
    write(t, "map-claims-more", bytes([0, 0, 7, 0]) + struct.pack(">H", 1000 + 5000) + records(4, 6))
    write(t, "map-claims-negative", bytes([0, 0, 9, 0, 0, 10]) + records(4, 6))
    for table in (0, 5, 11):
        write(t, "layout-%d" % table, bytes([1, table, 20, 15]) + struct.pack(">H", 40) + records(10, 40))


# ---- ModemReplyFuzz: flags, cuts, the modem's bytes ------------------------------------------------------

def modem_seeds():
    t = "ModemReplyFuzz"
    for name, text in (("connect", b"\r\nCONNECT 19200\r\n"), ("busy", b"\r\nBUSY\r\n"),
                       ("no-carrier", b"ATDT123\r\r\nNO CARRIER\r\n"), ("ok-then-connect", b"OK\r\nCONNECT\r\n"),
                       ("no-dialtone", b"NO DIALTONE"), ("error", b"\r\nERROR\r\n"),
                       ("split", b"\r\nCONN" + b"ECT 9600\r\n"), ("noise", bytes(range(1, 40)) + b"NO ANSWER")):
        write(t, name + "-dial", bytes([0]) + cuts(4, 9) + text)
        write(t, name + "-test", bytes([1]) + cuts(3) + text)


if __name__ == "__main__":
    lan_seeds()
    serial_seeds()
    link_reply_seeds()
    program_list_seeds()
    program_upload_seeds()
    customer_header_seeds()
    decoder_seeds()
    modem_seeds()
