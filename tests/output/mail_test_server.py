"""A real SMTP server for the mail tests (aiosmtpd), on 127.0.0.1.

Usage: mail_test_server.py OUT_DIR [REJECT,ADDRESSES] [USER PASSWORD]

Prints the port it listens on, then serves until SIGTERM. Every accepted
message is written to OUT_DIR/msg-NNNN.txt as
    CONN <connection number>
    FROM <envelope sender>
    RCPT <recipient>          (one line each)
    <blank line>
    <the message as received>
Recipients listed in REJECT are refused with 550. With USER and PASSWORD the
server offers AUTH and writes one line per login to OUT_DIR/logins.
"""
import asyncio
import os
import signal
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

out_dir = sys.argv[1]
reject = {a.strip().lower() for a in (sys.argv[2] if len(sys.argv) > 2 else "").split(",") if a.strip()}
user = sys.argv[3].encode() if len(sys.argv) > 4 else None
password = sys.argv[4].encode() if len(sys.argv) > 4 else None
counters = {"conn": 0, "msg": 0}


def write_atomic(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.rename(tmp, path)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in reject:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        counters["msg"] += 1
        head = "CONN %d\nFROM %s\n" % (session.conn_number, envelope.mail_from)
        head += "".join("RCPT %s\n" % r for r in envelope.rcpt_tos) + "\n"
        write_atomic(os.path.join(out_dir, "msg-%04d.txt" % counters["msg"]), head.encode() + envelope.original_content)
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == user and auth_data.password == password
    with open(os.path.join(out_dir, "logins"), "a") as f:
        f.write("%s %s\n" % (mechanism, "ok" if ok else "refused"))
    return AuthResult(success=ok, handled=False)


class CountingSMTP(SMTP):
    def connection_made(self, transport):
        counters["conn"] += 1
        self.session_conn_number = counters["conn"]
        super().connection_made(transport)
        self.session.conn_number = self.session_conn_number


def factory():
    if user is not None:
        return CountingSMTP(Handler(), authenticator=authenticator, auth_require_tls=False, auth_required=True)
    return CountingSMTP(Handler())


loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
print(server.sockets[0].getsockname()[1], flush=True)
loop.add_signal_handler(signal.SIGTERM, loop.stop)
loop.run_forever()
server.close()
