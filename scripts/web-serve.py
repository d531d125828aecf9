#!/usr/bin/env python3
"""Serves the web build's page folder over HTTP for a phone browser (scripts/web runs it).

Binds 127.0.0.1 unless --host names another address, and prints the page's address. A file with
a ready gzip copy (name.gz, made by the build) is sent compressed to browsers that accept it, so
a phone downloads what the size report says. Nothing is cached, so a rebuild shows on reload.
"""
import argparse
import http.server
import os
import socket
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    ".txt": "text/plain; charset=utf-8",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path in ("", "/"):
            self.send_response(302)
            query = self.path[len(path):] if len(self.path) > len(path) else ""
            self.send_header("Location", "/flatwalk.html" + query)
            self.end_headers()
            return
        local = self.translate_path(path)
        ext = os.path.splitext(local)[1]
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if ext in TYPES and os.path.isfile(local):
            send, encoding = local, None
            if accepts_gzip and os.path.isfile(local + ".gz"):
                send, encoding = local + ".gz", "gzip"
            with open(send, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES[ext])
            if encoding:
                self.send_header("Content-Encoding", encoding)
                self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def log_message(self, fmt, *args):
        if os.environ.get("FLATWALK_SERVE_LOG"):
            sys.stderr.write("web-serve: " + (fmt % args) + "\n")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def server_bind(self):
        # "::" listens on IPv6 and, where the system allows it, on IPv4 too.
        if self.address_family == socket.AF_INET6:
            try:
                self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
            except OSError:
                pass
        super().server_bind()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--dir", required=True, help="the page folder (build/web/page)")
    ap.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    ap.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "flatwalk.html")):
        sys.exit(f"web-serve: {a.dir}/flatwalk.html is missing; build the web preset first")
    os.chdir(a.dir)
    try:
        # The address decides the family: "::" or "::1" is IPv6, "0.0.0.0" or a name IPv4/6.
        Server.address_family = socket.getaddrinfo(a.host, a.port, type=socket.SOCK_STREAM)[0][0]
        server = Server((a.host, a.port), PageHandler)
    except (OSError, socket.gaierror) as e:
        sys.exit(f"web-serve: cannot listen on {a.host}:{a.port}: {e.strerror or e}")
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"Flatwalk is served at http://{shown}:{port}/flatwalk.html (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
