#!/usr/bin/env python3
"""A scripted HTTPS server on 127.0.0.1 for the web client's tests and benchmark.

It makes its own CA and server certificate in the given folder, prints
"READY <port> <ca file>" and serves until its standard input closes or its life
time runs out, whichever comes first.

  /echo              the request as one JSON line (method, target, body, headers)
  /say?status=&body= that status and body
  /redirect?to=      302 to the given address
  /file?size=N       N bytes, byte i being i % 251; options:
      range=0        ignore Range and answer 200 with the whole file
      lm=0           no Last-Modified (otherwise 1500000000)
      nolength=1     no Content-Length, the body ends when the connection does
      cut=C          announce everything, send C bytes, close
      reset=C        send C bytes, then reset the connection
      stall=C        send C bytes, then send nothing for up to 20 s
      status=S       answer S with a small error page
      chunk=K, delay=ms   block size and pause between blocks
  /files/<opts>/<name>  a file for the download queue: the bytes of <name> in
                     the served folder (the optional third argument), or with
                     size=N the first N pattern bytes; <name>.crc is its
                     checksum. <opts> is "-" or comma-separated key=value:
      size=N, delay=ms, chunk=K, cut=C, lm=T   as for /file (lm=0: none)
      crc=bad|nl|missing|long   a wrong, line-broken, absent or oversized companion
                     (without crc=, a <name>.crc in the served folder is
                     served as it is)
      fail=K             the first K requests for this path answer 503
  /social/<mode>/<script>?AID=...   a fake social service (see social_route);
                     every target it is asked for is appended to
                     social_seen.log in the folder
"""
import base64
import json
import os
import random
import select
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time
import zlib
from email.utils import formatdate
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote_plus, urlsplit

FILE_TIME = 1500000000
PERIOD = 251
PATTERN = bytes(i % PERIOD for i in range((1 << 20) + PERIOD))


def make_certificates(folder):
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, pem = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run = lambda *a: subprocess.run(["openssl", *a], check=True, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=30)
    run("req", "-x509", *ec, "-keyout", ca_key, "-out", ca_pem, "-days", "2", "-subj", "/CN=Test CA",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign")
    run("req", *ec, "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    run("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
        "-out", pem, "-days", "2", "-extfile", ext)
    return ca_pem, pem, key


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = b""
            while True:
                size = int(self.rfile.readline().strip() or b"0", 16)
                if size == 0:
                    self.rfile.readline()
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def route(self):
        url = urlsplit(self.path)
        q = {k: v[-1] for k, v in parse_qs(url.query, keep_blank_values=True).items()}
        if url.path == "/echo":
            body = self.read_body()
            reply = {"method": self.command, "target": self.path, "body": body.decode("latin-1"),
                     "headers": {k.lower(): v for k, v in self.headers.items()}}
            self.answer(200, json.dumps(reply).encode(), [("Content-Type", "application/json")])
        elif url.path == "/say":
            self.read_body()
            self.answer(int(q.get("status", "200")), q.get("body", "").encode("latin-1"))
        elif url.path == "/redirect":
            self.answer(302, b"moved", [("Location", q.get("to", "/"))])
        elif url.path == "/file":
            self.serve_file(q)
        elif url.path.startswith("/files/"):
            self.serve_queued(url.path[len("/files/"):])
        elif url.path.startswith("/social/"):
            social_route(self, url, q)
        else:
            self.answer(404, b"no such page")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = route

    def serve_file(self, q):
        size = int(q.get("size", "0"))
        if q.get("status", "200") != "200":
            if "forever" in q:
                # An error page that never ends.
                self.send_response(int(q["status"]))
                self.send_header("Connection", "close")
                self.end_headers()
                self.close_connection = True
                end = time.monotonic() + 60
                while time.monotonic() < end:
                    self.wfile.write(b"<p>error</p>" * 4096)
                return
            self.answer(int(q["status"]), b"<html>error page</html>")
            return
        start, status = 0, 200
        want = self.headers.get("Range", "")
        if want.startswith("bytes=") and want.endswith("-") and q.get("range", "1") != "0":
            start, status = int(want[6:-1]), 206
        self.send_response(status)
        if q.get("lm", "1") != "0":
            self.send_header("Last-Modified", formatdate(FILE_TIME, usegmt=True))
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, size - 1, size))
        if q.get("nolength") == "1":
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(size - start))
        self.end_headers()
        if self.command == "HEAD":
            return
        chunk = int(q.get("chunk", str(1 << 16)))
        delay = int(q.get("delay", "0")) / 1000.0
        limit = size
        for key in ("cut", "reset", "stall"):
            if key in q:
                limit = min(size, start + int(q[key]))
                self.close_connection = True
        view = memoryview(PATTERN)
        pos = start
        while pos < limit:
            n = min(chunk, limit - pos, 1 << 20)
            self.wfile.write(view[pos % PERIOD:pos % PERIOD + n])
            pos += n
            if delay:
                self.wfile.flush()
                time.sleep(delay)
        self.wfile.flush()
        if "reset" in q:
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        elif "stall" in q:
            end = time.monotonic() + 20
            while time.monotonic() < end:
                time.sleep(0.05)


    def serve_queued(self, rest):
        opts_text, _, name = rest.partition("/")
        opts = dict(kv.split("=", 1) for kv in opts_text.split(",") if "=" in kv)
        with self.server.lock:
            hits = self.server.hits.get(self.path, 0) + 1
            self.server.hits[self.path] = hits
        if hits <= int(opts.get("fail", "0")):
            self.answer(503, b"busy")
            return
        companion = name.endswith(".crc")
        base = name[:-4] if companion else name
        if "forever" in opts:
            # A file that never ends: no length, bytes until the client gives up.
            if companion:
                self.send_bytes(b"1", opts)
                return
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            end = time.monotonic() + 60
            view = memoryview(PATTERN)
            while time.monotonic() < end:
                self.wfile.write(view[:1 << 16])
            return
        kept = os.path.join(self.server.root or "", name)
        if companion and self.server.root and "/" not in name and os.path.isfile(kept) and not opts.get("crc"):
            # A companion written beside a large file spares hashing it here.
            with open(kept, "rb") as f:
                self.send_bytes(f.read(), opts)
            return
        if "size" in opts:
            data = bytes(PATTERN[i % PERIOD] for i in range(int(opts["size"])))
        else:
            path = os.path.join(self.server.root or "", base)
            if not self.server.root or "/" in base or base.startswith(".") or not os.path.isfile(path):
                self.answer(404, b"no such file")
                return
            with open(path, "rb") as f:
                data = f.read()
        if companion:
            mode = opts.get("crc", "")
            if mode == "missing":
                self.answer(404, b"no such file")
                return
            text = b"1" if mode == "bad" else str(checksum(data)).encode()
            if mode == "nl":
                text += b"\n"
            elif mode == "long":
                text = b"1" * 65
            data = text
        self.send_bytes(data, opts)

    def send_bytes(self, data, opts):
        start, status = 0, 200
        want = self.headers.get("Range", "")
        if want.startswith("bytes=") and want.endswith("-"):
            start, status = int(want[6:-1]), 206
        self.send_response(status)
        lm = int(opts.get("lm", str(FILE_TIME)))
        if lm:
            self.send_header("Last-Modified", formatdate(lm, usegmt=True))
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        self.send_header("Content-Length", str(len(data) - start))
        self.end_headers()
        if self.command == "HEAD":
            return
        limit = len(data)
        if "cut" in opts:
            limit = min(limit, start + int(opts["cut"]))
            self.close_connection = True
        chunk = int(opts.get("chunk", str(1 << 16)))
        delay = int(opts.get("delay", "0")) / 1000.0
        pos = start
        while pos < limit:
            n = min(chunk, limit - pos)
            self.wfile.write(data[pos:pos + n])
            pos += n
            if delay:
                self.wfile.flush()
                time.sleep(delay)
        self.wfile.flush()


def checksum(data):
    # The download checksum: the name hash over unsigned bytes, from 17.
    h = 17
    for b in data:
        h = ((h * 65599) & 0xFFFFFFFF) ^ b
    return h


# The fake social service. The mode, the first path segment after /social/,
# says how it answers:
#   ok        login opens a new session "sess-N"; "get" lists no messages;
#             any other action answers {"Result":{"AID":...}}
#   slow      as ok, after 300 ms
#   invalid, closed, logic
#             login as ok; every other action answers an "Error" titled
#             INVALID_SESSION, SESSION_FORCE_CLOSED or NOT_ALLOWED, echoing the
#             SID it was sent and carrying a password and a key
#   status500 every action answers 500 with a body holding a session id
#   garbage   every action answers 200 with text that is not JSON
#   redirect  every action answers 302 to a plain-http address
#   cut       every action announces 100 bytes, sends 10 and closes
#   stall     every action announces 100 bytes and sends nothing for 20 s
#   trickle_get  "get" sends its reply 4 bytes a second; the rest as in ok
#   quote     every action answers 500 with an error page that quotes the
#             request target twice, as sent and percent-decoded
SOCIAL_LOCK = threading.Lock()
SOCIAL_STATE = {"sessions": 0, "seen": None}


def social_record(handler, body):
    with SOCIAL_LOCK:
        if SOCIAL_STATE["seen"]:
            with open(SOCIAL_STATE["seen"], "a") as f:
                f.write("%s %s %s\n" % (handler.command, handler.path, body.decode("latin-1")))


def social_route(handler, url, q):
    body = handler.read_body()
    social_record(handler, body)
    if handler.command == "POST" and body:
        q = dict(q, **{k: v[-1] for k, v in parse_qs(body.decode("latin-1"), keep_blank_values=True).items()})
    parts = url.path.split("/")
    mode = parts[2] if len(parts) > 3 else "ok"
    aid = q.get("AID", "")
    json_type = [("Content-Type", "application/json")]
    if mode == "slow":
        time.sleep(0.3)
    if mode == "status500":
        handler.answer(500, b'{"SessionID":"sess-in-error-page","pwd":"pass-in-error-page"}')
    elif mode == "trickle_get" and aid == "get":
        reply = b'{"Result":[]}' + b" " * 4000
        handler.send_response(200)
        handler.send_header("Content-Length", str(len(reply)))
        handler.end_headers()
        for pos in range(0, len(reply), 4):
            handler.wfile.write(reply[pos:pos + 4])
            handler.wfile.flush()
            time.sleep(1)
    elif mode == "quote":
        page = "<html><p>Bad request: %s</p><p>%s</p></html>" % (handler.path, unquote_plus(handler.path))
        handler.answer(500, page.encode("latin-1", "replace"))
    elif mode == "garbage":
        handler.answer(200, b"<html>not json</html>")
    elif mode == "redirect":
        handler.answer(302, b"moved", [("Location", "http://127.0.0.1:9/elsewhere")])
    elif mode == "cut":
        handler.send_response(200)
        handler.send_header("Content-Length", "100")
        handler.end_headers()
        handler.wfile.write(b'{"Result":')
        handler.wfile.flush()
        handler.close_connection = True
    elif mode == "stall":
        handler.send_response(200)
        handler.send_header("Content-Length", "100")
        handler.end_headers()
        handler.wfile.flush()
        end = time.monotonic() + 20
        while time.monotonic() < end:
            time.sleep(0.05)
        handler.close_connection = True
    elif social_account_route(handler, mode, q):
        pass
    elif social_family_route(handler, mode, q):
        pass
    elif social_mail_route(handler, mode, q):
        pass
    elif aid in SOCIAL_LOGINS:
        with SOCIAL_LOCK:
            SOCIAL_STATE["sessions"] += 1
            sid = "sess-%d" % SOCIAL_STATE["sessions"]
        reply = {"Result": {"SessionID": sid, "UserID": "42"}}
        handler.answer(200, json.dumps(reply).encode(), json_type)
    elif mode in ("invalid", "closed", "logic"):
        title = {"invalid": "INVALID_SESSION", "closed": "SESSION_FORCE_CLOSED", "logic": "NOT_ALLOWED"}[mode]
        reply = {"Error": {"title": title, "SID": q.get("SID", "")}, "pwd": "pass-in-reply", "key": "key-in-reply"}
        handler.answer(200, json.dumps(reply).encode(), json_type)
    elif aid == "get":
        handler.answer(200, b'{"Result":[]}', json_type)
    else:
        handler.answer(200, json.dumps({"Result": {"AID": aid}}).encode(), json_type)


# The account and login cases. In every mode where "login" opens a session,
# "email_login" and "email_loginh" do so too. Further modes:
#   badlogin  every action, the logins too, answers an "Error" titled
#             INVALID_SESSION
#   echo      every action answers an "Error" titled NOT_ALLOWED that repeats
#             the e-mail address and the passwords it was sent
#   multi, nosession, noresult, linked, assoc, assoc_unknown, another, csevents
#             every action answers the canned reply of that name
SOCIAL_LOGINS = ("login", "email_login", "email_loginh")
# tokens: the logins hand out a token and a refresh token beside the session,
# every other action answers an "Error" whose text quotes them; tokens401
# answers a 401 page quoting them; tokens_relogin answers every action, the
# logins too, with an INVALID_SESSION "Error" carrying them as members.
SOCIAL_TOKENS = ("tok-Q7w2e9Lx", "rtk-M4n8b1Zp")
SOCIAL_CANNED = {
    "multi": {"Result": {"Action": "login_multiply_accounts", "SessionID": "sess-multi"}},
    "nosession": {"Result": {"UserID": "42"}},
    "noresult": {"Done": 1},
    "linked": {"Result": {"alpha": "a-1", "alpha_dn": "Alpha One", "beta": "", "beta_dn": "Beta",
                          "gamma": "g-1", "gamma_dn": "Gamma"}},
    "assoc": {"Result": {"AccountType": "alpha", "AccountID": "a-9", "DisplayName": "Al"}},
    "assoc_unknown": {"Result": {"AccountType": "zeta", "AccountID": "z-1", "DisplayName": "Zed"}},
    "another": {"Result": {"Action": "social_anotheruser", "AccountType": "alpha", "AccountID": "a-2"}},
    "csevents": {"Result": [{"Action": "grant", "Data": "lives=5"}, {"Action": "", "Data": "skipped"},
                            {"Data": "no action"}, 7, {"Action": "unlock", "Data": "gate"}]},
}


def social_account_route(handler, mode, q):
    """Answers the account and login modes; False for every other mode."""
    json_type = [("Content-Type", "application/json")]
    if mode in SOCIAL_CANNED:
        reply = SOCIAL_CANNED[mode]
    elif mode == "badlogin":
        reply = {"Error": {"title": "INVALID_SESSION"}}
    elif mode == "tokens" and q.get("AID", "") in SOCIAL_LOGINS:
        reply = {"Result": {"SessionID": "sess-tok", "UserID": "42", "Token": SOCIAL_TOKENS[0],
                            "RefreshToken": SOCIAL_TOKENS[1]}}
    elif mode == "tokens":
        reply = {"Error": {"title": "NOT_ALLOWED",
                           "Comment": "token %s expired; refresh with %s" % SOCIAL_TOKENS}}
    elif mode == "tokens401":
        page = "<html><p>401: bearer %s refused (refresh %s)</p></html>" % SOCIAL_TOKENS
        handler.answer(401, page.encode())
        return True
    elif mode == "tokens_relogin":
        reply = {"Error": {"title": "INVALID_SESSION", "message": "stale %s" % SOCIAL_TOKENS[0]},
                 "refresh_token": SOCIAL_TOKENS[1], "access_token": SOCIAL_TOKENS[0]}
    elif mode == "echo":
        reply = {"Error": {"title": "NOT_ALLOWED", "email": q.get("email", "")},
                 "email": q.get("email", ""), "pwd": q.get("pwd", ""),
                 "password": q.get("old", ""), "passwd": q.get("new", "")}
    else:
        return False
    handler.answer(200, json.dumps(reply).encode(), json_type)
    return True


# The friend, item, auction, offer and save-copy cases. Each mode answers every
# action with the canned reply of that name:
#   friends_a, friends_b   two friend lists naming user 7 (the second without
#             UserInfo) and user 8
#   rnd_two, rnd_empty     two random users, or none
#   items     "gold" listed at 5, "silver" at 9, "stone" new with id 0,
#             "ruby" new with id 3
#   auctions, auctions_empty   two auctions with a total count, or none
#   limited   a limited-offer count
# and rms_<name> answers with the body of that name from SOCIAL_RMS (a server
# copy of the save: 15 digits of size, then the Base64 of its zlib stream).
SOCIAL_FAMILY = {
    "friends_a": {"Result": [{"ID": "7", "FriendCode": "70", "HasRequests": True, "Rating": 3,
                              "UserInfo": {"Name": "Ann"}}, 5,
                             {"ID": "8", "FriendCode": "80", "UserInfo": {"Name": "Bo"}}]},
    "friends_b": {"Result": [{"ID": "7", "FriendCode": "71", "Rating": 4}]},
    "rnd_two": {"Result": [{"ID": "11", "FriendCode": "110", "HasRequests": True, "Rating": 9,
                            "UserInfo": {"Name": "Cy"}}, "skipped", {"ID": "12"}]},
    "rnd_empty": {"Result": []},
    "items": {"Result": [{"ItemType": "GOLD", "ItemID": "501", "ItemCount": 5},
                         {"ItemType": "silver", "ItemID": "502", "ItemCount": 9},
                         {"ItemType": "stone", "ItemID": "0", "ItemCount": 4},
                         {"ItemType": "ruby", "ItemID": "3", "ItemCount": 1}]},
    "auctions": {"Result": [{"ItemID": "it-1", "AuctionID": 21, "UserID": -5, "UserName": "Di", "TimeLeft": 60,
                             "CurrentBid": 10, "Buyout": 50, "StartPrice": 5, "CurrentBidder": 9,
                             "CurrentBidderName": "Ed", "OrderValue": "ov", "Currency": "gold",
                             "TotalCount": 17},
                            {"ItemID": "it-2", "AuctionID": 22, "TotalCount": 99}]},
    "auctions_empty": {"Result": []},
    "limited": {"Result": {"OfferName": "spring", "Count": 4}},
}
RMS_IMAGE = bytes((i * 7) % 256 for i in range(100))
RMS_PACKED = base64.b64encode(zlib.compress(RMS_IMAGE)).decode()
SOCIAL_RMS = {
    "ok": "%015d" % 100 + RMS_PACKED,
    "small": "%015d" % 50 + RMS_PACKED,
    "short": "000000000000100",
    "badlength": "%015d" % 100 + RMS_PACKED[:-1],
    "badchar": "%015d" % 100 + "!" + RMS_PACKED[1:],
    "huge": "%015d" % ((64 << 20) + 1) + base64.b64encode(zlib.compress(random.Random(1).randbytes(70000))).decode(),
    "ratio": "%015d" % (1000 * len(base64.b64decode(RMS_PACKED)) + 1) + RMS_PACKED,
    "damaged": "%015d" % 100 + base64.b64encode(b"\x78\x9c" + bytes(20)).decode(),
    "empty": "",
}


def social_family_route(handler, mode, q):
    """Answers the friend, item and save-copy modes; False for every other mode."""
    if mode in SOCIAL_FAMILY:
        handler.answer(200, json.dumps(SOCIAL_FAMILY[mode]).encode(), [("Content-Type", "application/json")])
    elif mode.startswith("rms_") and mode[4:] in SOCIAL_RMS:
        if q.get("AID", "") in SOCIAL_LOGINS:
            return False
        handler.answer(200, SOCIAL_RMS[mode[4:]].encode())
    else:
        return False
    return True


# The mailbox and player-request cases. These modes answer only the actions
# named; the logins and every other action answer as in "ok":
#   mail      "get" lists five entries (one not a table): a read plain
#             message with "%20" and "+", an unread friendship request from a
#             64-bit sender, an auction buyout with ReadTime 0, an escaped
#             type name, and one already read
#   pubreq    "listpub" lists three requests, two of them under one info id
#   pub_empty "listpub" lists none
#   friends_big  "list" names a friend whose id needs more than 32 bits, then "Bo"
#   sync, sync_other  "getprogress" tells what the server holds of user 900
#             (sync) or of user 901 (sync_other), whoever was asked about:
#             progress, three level results, a gate and a picture
SOCIAL_PROGRESS = {"Name": "Wren", "Avatar": "avatar_from_server", "LastVisited": 6, "Progress": 7,
                   "Levels": [{"LevelID": 3, "Highscore": 800, "State": 2}, {"LevelID": 4, "Highscore": 50, "State": 4},
                              {"LevelID": 5, "Highscore": 300, "State": 3}],
                   "Gates": [{"GateID": -1, "Locked": 0}]}
SOCIAL_MAIL = {
    ("sync", "getprogress"): {"Result": dict(SOCIAL_PROGRESS, UserID="900")},
    ("sync_other", "getprogress"): {"Result": dict(SOCIAL_PROGRESS, UserID="901")},
    ("mail", "get"): {"Result": [
        {"MessageID": "5", "FromID": "7", "FromName": "Ann", "Message": "hello%20there+you", "Sent": 100,
         "ReadTime": 3},
        {"MessageID": "6", "FromID": "12345678901234", "FromName": "Bo", "Message": "FRIENDSHIP_REQUEST",
         "Sent": 300},
        "skipped",
        {"MessageID": "8", "FromID": "9", "FromName": "Cy", "Message": "AUCTION_BUYOUT", "Payload": "Cy/gold",
         "Sent": 200, "ReadTime": 0},
        {"MessageID": "9", "Message": "FRIENDSHIP%5FREQUEST", "Sent": 50, "ReadTime": 1}]},
    ("pubreq", "listpub"): {"Result": [
        {"RequestID": 4, "InfoID": "wood", "FromID": 7, "ToID": 0, "Text": "need wood", "Payload": "p1",
         "CreateTime": 10, "RepliesNeed": 3, "RepliesCount": 1, "Status": "open"},
        5,
        {"RequestID": 9, "InfoID": "wood", "Text": "more wood"},
        {"RequestID": 2, "InfoID": "stone"}]},
    ("pub_empty", "listpub"): {"Result": []},
    ("friends_big", "list"): {"Result": [{"ID": "12345678901234", "UserInfo": {"Name": "Ann"}},
                                         {"ID": "8", "UserInfo": {"Name": "Bo"}}]},
}


# bulk: a mailbox of 50,000 messages (about 3 MB) and a list of 50,000
# friends (about 2 MB), made once.
SOCIAL_BULK = {}


def social_bulk(aid):
    if aid not in SOCIAL_BULK:
        if aid == "get":
            items = [{"MessageID": str(1000 + i), "Message": "m%%20%d" % (i % 10), "Sent": i, "ReadTime": i % 2}
                     for i in range(50000)]
        else:
            items = [{"ID": str(100000 + i), "FriendCode": str(i), "Rating": i % 10} for i in range(50000)]
        SOCIAL_BULK[aid] = json.dumps({"Result": items}, separators=(",", ":")).encode()
    return SOCIAL_BULK[aid]


def social_mail_route(handler, mode, q):
    """Answers the mailbox modes' own actions; False for anything else."""
    if mode == "bulk" and q.get("AID", "") in ("get", "list"):
        handler.answer(200, social_bulk(q["AID"]), [("Content-Type", "application/json")])
        return True
    reply = SOCIAL_MAIL.get((mode, q.get("AID", "")))
    if reply is None:
        return False
    handler.answer(200, json.dumps(reply).encode(), [("Content-Type", "application/json")])
    return True


class Server(ThreadingHTTPServer):
    daemon_threads = True
    context = None
    root = None
    hits = {}
    lock = threading.Lock()

    def finish_request(self, request, client_address):
        # The handshake runs in the connection's own thread, not the accept loop.
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            super().finish_request(request, client_address)
        except (ssl.SSLError, OSError):
            pass

    def handle_error(self, request, client_address):
        pass


def main():
    folder = sys.argv[1]
    life = float(sys.argv[2]) if len(sys.argv) > 2 else 120.0
    ca_pem, pem, key = make_certificates(folder)
    SOCIAL_STATE["seen"] = os.path.join(folder, "social_seen.log")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    server = Server(("127.0.0.1", 0), Handler)
    server.context = context
    server.root = sys.argv[3] if len(sys.argv) > 3 else None
    server.hits = {}
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("READY %d %s" % (server.server_address[1], ca_pem), flush=True)
    deadline = time.monotonic() + life
    while time.monotonic() < deadline:
        ready, _, _ = select.select([sys.stdin], [], [], 0.2)
        if ready and not os.read(sys.stdin.fileno(), 4096):
            break
    server.shutdown()


if __name__ == "__main__":
    main()
