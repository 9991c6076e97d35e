#!/usr/bin/env python3
"""The scripted HTTPS server of https_server.py with a fake customer-service tool.

Started like https_server.py (folder, life time). Besides every route of that
server it answers

  /cstool/<mode>/<endpoint path>/<signature>

where the signature is the 40 lower-case hex digits of the HMAC-SHA1 of the
request body under the key of the KL3_CSTOOL_KEY setting (Base64, inherited
from the test). A request whose signature does not match is answered 403.
Every request is appended to cstool_seen.log in the folder as one JSON line
(method, path, body). The mode says how the tool answers:

  ok          the usual reply of the endpoint: userlog -> user_logged,
              saleslog -> sales_logged, consumeallcsaction -> actions
  f_<name>    the fixture cstool/<name>.txt, without its last line break
  slow        as ok, after 300 ms

Failing transfers (errors, redirects, cut replies, text that is not JSON) are
the fake social service's modes of https_server.py, which answer any path
under /social/<mode>/.
"""
import base64
import hashlib
import hmac
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_server  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cstool")
USUAL = {"userlog": "user_logged", "saleslog": "sales_logged", "consumeallcsaction": "actions"}
SEEN_LOCK = threading.Lock()


def fixture(name):
    with open(os.path.join(FIXTURES, os.path.basename(name) + ".txt"), "rb") as f:
        data = f.read()
    return data[:-1] if data.endswith(b"\n") else data


def expected_signature(body):
    key = base64.b64decode(os.environ.get("KL3_CSTOOL_KEY", ""))
    return hmac.new(key, body, hashlib.sha1).hexdigest()


class CsToolHandler(https_server.Handler):
    def route(self):
        if not self.path.startswith("/cstool/"):
            return super().route()
        body = self.read_body()
        with SEEN_LOCK:
            with open(os.path.join(sys.argv[1], "cstool_seen.log"), "a") as f:
                f.write(json.dumps({"method": self.command, "path": self.path,
                                    "body": body.decode("latin-1")}) + "\n")
        parts = self.path.split("/")
        mode, signature = parts[2], parts[-1]
        if not hmac.compare_digest(signature, expected_signature(body)):
            self.answer(403, b'{"error":"bad signature"}')
            return
        endpoint = parts[-3] if len(parts) >= 3 else ""
        if mode == "slow":
            time.sleep(0.3)
            mode = "ok"
        if mode == "ok":
            self.answer(200, fixture(USUAL.get(endpoint, "user_logged")))
        elif mode.startswith("f_"):
            self.answer(200, fixture(mode[2:]))
        else:
            self.answer(404, b"no such mode")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = route


if __name__ == "__main__":
    https_server.Handler = CsToolHandler
    https_server.main()
