# A time-stamping server (RFC 3161) on a free local port, answering with
# `openssl ts -reply` signed by the TSA certificate in FOLDER (tsa.pem,
# tsa.key, ts.cnf). Writes its port to FOLDER/port once it listens, and
# ends by itself after two minutes so that a failed test leaves nothing
# running. Usage: python3 local_tsa.py FOLDER
import http.server
import os
import signal
import subprocess
import sys
import tempfile

folder = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers['Content-Length']))
        with tempfile.NamedTemporaryFile(dir=folder) as request:
            request.write(query)
            request.flush()
            reply = subprocess.run(['openssl', 'ts', '-reply', '-config', 'ts.cnf', '-queryfile', request.name,
                                    '-signer', 'tsa.pem', '-inkey', 'tsa.key', '-chain', 'tsa.pem'],
                                   capture_output=True, cwd=folder).stdout
        self.send_response(200 if reply else 500)
        self.send_header('Content-Type', 'application/timestamp-reply')
        self.send_header('Content-Length', str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


signal.alarm(120)
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
with open(os.path.join(folder, 'port.tmp'), 'w') as port:
    port.write(str(server.server_address[1]))
os.rename(os.path.join(folder, 'port.tmp'), os.path.join(folder, 'port'))
server.serve_forever()
